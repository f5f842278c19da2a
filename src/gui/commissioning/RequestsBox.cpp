/*
 * Widget for the check's extra requests. A ranges field, visible only in Routing mode, is parsed
 * by parseReadRanges each time ranges() is called. A poll list is read from a CSV file by
 * readPollList and kept with its path; an empty path means no list is loaded, and the label and
 * remove button follow from that. Any change to the ranges or the list emits changed(). The choose
 * button itself only emits pollListRequested(), and choosePollList() takes the folder from its
 * caller.
 */
#include "gui/commissioning/RequestsBox.h"

#include "core/common/Errors.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "gui/seams/Seams.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zz {

RequestsBox::RequestsBox(const TextTable& texts, UserDialogs& dialogs, FileChooser& chooser, QWidget* parent)
    : QWidget(parent)
    , m_texts(texts)
    , m_dialogs(dialogs)
    , m_chooser(chooser)
    , m_L_Ranges(new QLabel(this))
    , m_E_Ranges(new QLineEdit(this))
    , m_Btn_PollList(new QPushButton(this))
    , m_L_PollList(new QLabel(this))
    , m_Btn_PollListRemove(new QPushButton(this)) {
    setObjectName(QStringLiteral("P_Requests"));
    m_L_Ranges->setObjectName(QStringLiteral("L_Ranges"));
    m_E_Ranges->setObjectName(QStringLiteral("E_Ranges"));
    m_Btn_PollList->setObjectName(QStringLiteral("Btn_PollList"));
    m_L_PollList->setObjectName(QStringLiteral("L_PollList"));
    m_Btn_PollListRemove->setObjectName(QStringLiteral("Btn_PollListRemove"));
    m_L_Ranges->setBuddy(m_E_Ranges);
    m_L_PollList->setTextFormat(Qt::PlainText);
    // The placeholder shows two ranges in the slave:type:start:count form, separated by a space.
    m_E_Ranges->setPlaceholderText(QStringLiteral("1:holding:0:10 2:coil:0:16"));
    m_E_Ranges->setClearButtonEnabled(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(8);
    layout->addWidget(m_L_Ranges, 0, 0);
    layout->addWidget(m_E_Ranges, 0, 1, 1, 2);
    layout->addWidget(m_Btn_PollList, 1, 0);
    layout->addWidget(m_L_PollList, 1, 1);
    layout->addWidget(m_Btn_PollListRemove, 1, 2);
    layout->setColumnStretch(1, 1);

    // Every edit of the ranges text emits changed(), so the rows are planned again as the user
    // types.
    connect(m_E_Ranges, &QLineEdit::textChanged, this, &RequestsBox::changed);
    // The button opens no chooser itself; it only emits pollListRequested().
    connect(m_Btn_PollList, &QPushButton::clicked, this, &RequestsBox::pollListRequested);
    connect(m_Btn_PollListRemove, &QPushButton::clicked, this, &RequestsBox::removePollList);
    setTabOrder(m_E_Ranges, m_Btn_PollList);
    setTabOrder(m_Btn_PollList, m_Btn_PollListRemove);
    // The box starts outside Routing mode, with the ranges field hidden.
    setRoutingMode(false);
    applyTexts();
}

void RequestsBox::applyTexts() {
    m_L_Ranges->setText(m_texts[added::RangesLabel]);
    m_E_Ranges->setToolTip(m_texts[added::RangesHint]);
    m_Btn_PollList->setText(m_texts[added::PollListButton]);
    m_Btn_PollListRemove->setText(m_texts[added::PollListRemove]);
    // The poll list label is built from translated texts, so it is rebuilt here too.
    showPollList();
}

void RequestsBox::setRoutingMode(bool routing) {
    m_routing = routing;
    m_L_Ranges->setVisible(routing);
    m_E_Ranges->setVisible(routing);
}

commissioning::ReadRangesReading RequestsBox::ranges() const {
    return commissioning::parseReadRanges(m_E_Ranges->text());
}

void RequestsBox::setRangesText(const QString& text) {
    m_E_Ranges->setText(text);
}

void RequestsBox::focusRanges() {
    m_E_Ranges->setFocus();
    // The item that is no range, selected, so that typing replaces it.
    const QString invalid = ranges().firstInvalid;
    const qsizetype at = invalid.isEmpty() ? -1 : m_E_Ranges->text().indexOf(invalid);
    if (at >= 0)
        m_E_Ranges->setSelection(static_cast<int>(at), static_cast<int>(invalid.size()));
    else
        m_E_Ranges->selectAll();
}

void RequestsBox::choosePollList(const QString& folder) {
    const QString path = m_chooser.chooseFileToOpen(parentWidget(), m_texts[added::PollChooserCaption],
                                                    folder, m_texts[added::PollChooserFilter]);
    // A cancelled chooser gives an empty path, and nothing changes.
    if (!path.isEmpty())
        loadPollList(path);
}

bool RequestsBox::loadPollList(const QString& path) {
    QStringList problems;
    std::vector<commissioning::PollRequest> requests;
    try {
        // Lines the reader cannot use are gathered in problems; only a file that cannot be read at
        // all throws.
        requests = commissioning::readPollList(path, m_texts, &problems);
    } catch (const Error& e) {
        // The list that was loaded stays.
        m_dialogs.showError(parentWidget(), m_texts[added::PollListUnreadable].arg(e.message()));
        return false;
    }
    // The path and the list are replaced together, and only after a successful read.
    m_pollListPath = path;
    m_pollList = std::move(requests);
    showPollList();
    emit changed();
    // Lines left out are reported after the new list is shown: the file's name comes first, then
    // one problem per line.
    if (!problems.isEmpty())
        m_dialogs.showWarning(parentWidget(),
                              m_texts[added::PollListLinesLeftOut].arg(QFileInfo(path).fileName()) + u'\n' +
                                  problems.join(u'\n'));
    return true;
}

void RequestsBox::removePollList() {
    // With no list loaded there is nothing to remove and no changed() signal.
    if (m_pollListPath.isEmpty())
        return;
    m_pollListPath.clear();
    m_pollList.clear();
    showPollList();
    emit changed();
    // The remove button is disabled now, so focus moves to the choose button instead of being
    // lost.
    m_Btn_PollList->setFocus();
}

void RequestsBox::showPollList() {
    if (m_pollListPath.isEmpty())
        m_L_PollList->setText(m_texts[added::PollListNone]);
    else
        m_L_PollList->setText(m_texts[added::PollListLoaded].arg(QFileInfo(m_pollListPath).fileName(),
                                                                 QString::number(m_pollList.size())));
    m_L_PollList->setToolTip(m_pollListPath);
    // Remove is enabled only when a list is loaded and the choose button is enabled, so a locked
    // box keeps it disabled when texts change.
    m_Btn_PollListRemove->setEnabled(!m_pollListPath.isEmpty() && m_Btn_PollList->isEnabled());
}

void RequestsBox::setLocked(bool locked) {
    m_E_Ranges->setReadOnly(locked);
    m_Btn_PollList->setEnabled(!locked);
    // Unlocking enables remove again only if a list is loaded.
    m_Btn_PollListRemove->setEnabled(!locked && !m_pollListPath.isEmpty());
}

QWidget* RequestsBox::firstField() const {
    return m_E_Ranges;
}

QWidget* RequestsBox::lastField() const {
    return m_Btn_PollListRemove;
}

} // namespace zz
