#pragma once

#include "gateway/commissioning/CheckResults.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;
class QTableView;

namespace zz {

class FileChooser;
class FlatButton;
class TextTable;
class TrafficFilter;
class TrafficModel;
class UserDialogs;

// The traffic of the check and of the live poll: each request and its answer as they happen,
// with pause, a filter by row and by outcome, and the export of what is kept as CSV.
class TrafficPage : public QWidget {
    Q_OBJECT
public:
    TrafficPage(const TextTable& texts, UserDialogs& dialogs, FileChooser& files, QWidget* parent);

    TrafficModel* model() const { return m_model; }
    TrafficFilter* filter() const { return m_filter; }
    QTableView* view() const { return m_G_Traffic; }

    void exchangeSent(const commissioning::Exchange& exchange);
    void exchangeFinished(const commissioning::Exchange& exchange);
    void clear();

    void exportCsv();
    void applyTexts();

    QWidget* firstControl() const;
    QWidget* lastControl() const;

private:
    void togglePause();
    void showWaiting(int waiting);
    void fillOutcomeChoices();

    const TextTable& m_texts;
    UserDialogs& m_dialogs;
    FileChooser& m_files;
    TrafficModel* m_model;
    TrafficFilter* m_filter;
    FlatButton* m_Btn_Pause;
    QSpinBox* m_E_FilterRow;
    QComboBox* m_CB_FilterOutcome;
    FlatButton* m_Btn_ExportTraffic;
    QLabel* m_L_Waiting;
    QTableView* m_G_Traffic;
    bool m_followEnd = true;
};

} // namespace zz
