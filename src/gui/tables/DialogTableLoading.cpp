#include "gui/tables/DialogTableLoading.h"

#include "core/common/Errors.h"
#include "core/lang/AddedTexts.h"
#include "gui/seams/AppContext.h"

#include <QTimer>
#include <QWidget>

namespace zz {

void loadTableForDialog(QWidget* dialog, AppContext& context, const std::function<TableLoadReport()>& load) {
    const TextTable& texts = context.state.Texts;
    QString text;
    bool isError = false;
    try {
        const TableLoadReport report = load();
        text = report.notice(texts);
        // A row that stops the loading is an error; the other notices only warn.
        isError = report.missing.has_value();
    } catch (const Error& e) {
        // Broken, too large or unreadable: the model shows its defaults now and keeps the file
        // as ".bad" before saving over it.
        text = texts[added::TableFileUnreadable] + e.message();
        isError = true;
    }
    if (text.isEmpty())
        return;
    UserDialogs& dialogs = context.dialogs;
    QTimer::singleShot(0, dialog, [dialog, &dialogs, text, isError] {
        if (isError)
            dialogs.showError(dialog, text);
        else
            dialogs.showWarning(dialog, text);
    });
}

} // namespace zz
