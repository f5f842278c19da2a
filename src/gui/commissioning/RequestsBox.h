#pragma once

#include "gateway/commissioning/PollList.h"
#include "gateway/commissioning/ReadRanges.h"

#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zz {

class FileChooser;
class TextTable;
class UserDialogs;

// What the check reads besides the table: in Routing mode, which has no table, the ranges the
// user names (slave:type:start:count); in either mode, the SCADA's own poll list from a CSV file,
// replayed after the rows. Reading both is the layer below's; this box moves the values.
class RequestsBox : public QWidget {
    Q_OBJECT
public:
    RequestsBox(const TextTable& texts, UserDialogs& dialogs, FileChooser& chooser, QWidget* parent);

    // The ranges field shows in Routing mode only.
    void setRoutingMode(bool routing);
    bool routingMode() const { return m_routing; }
    commissioning::ReadRangesReading ranges() const;
    void setRangesText(const QString& text);
    // Focuses the ranges field with its text selected, for the user to mend.
    void focusRanges();

    // Asks for a CSV file (from `folder`) and reads it; says what it cannot use.
    void choosePollList(const QString& folder);
    // Reads the poll list at `path`; false, and said, when the file cannot be read.
    bool loadPollList(const QString& path);
    void removePollList();
    const std::vector<commissioning::PollRequest>& pollList() const { return m_pollList; }

    // Nothing can be changed while a check runs.
    void setLocked(bool locked);
    void applyTexts();

    QWidget* firstField() const;
    QWidget* lastField() const;

signals:
    // The ranges or the poll list changed: the rows to check are planned again.
    void changed();
    void pollListRequested();

private:
    void showPollList();

    const TextTable& m_texts;
    UserDialogs& m_dialogs;
    FileChooser& m_chooser;
    QLabel* m_L_Ranges;
    QLineEdit* m_E_Ranges;
    QPushButton* m_Btn_PollList;
    QLabel* m_L_PollList;
    QPushButton* m_Btn_PollListRemove;
    bool m_routing = false;
    QString m_pollListPath;
    std::vector<commissioning::PollRequest> m_pollList;
};

} // namespace zz
