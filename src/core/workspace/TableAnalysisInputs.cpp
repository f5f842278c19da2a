/*
 * Collects the operation mode and the enabled functions of one configuration folder for the
 * translate-table analysis. Each is read in its own try, so a file that fails leaves the other
 * value intact.
 */
#include "core/workspace/TableAnalysisInputs.h"

#include "core/common/Errors.h"
#include "core/common/Paths.h"
#include "core/lang/TextTable.h"
#include "core/params/GeneralParameters.h"
#include "core/params/ParGenFile.h"
#include "core/workspace/ConfigurationReview.h"

#include <QFileInfo>

namespace zz {

TableAnalysisInputs readTableAnalysisInputs(const QString& configDir) {
    TableAnalysisInputs inputs;
    if (configDir.isEmpty())
        return inputs;
    try {
        const QString parGenFile = joinPath(configDir, kParGenFileName);
        // The mode is read only when ParGen.xml exists and passes every check of parGenFailures,
        // judged with the English texts; otherwise it stays -1.
        if (QFileInfo::exists(parGenFile) && parGenFailures(configDir, englishTexts()).isEmpty())
            inputs.operationMode = readTranslateTableFlag(parGenFile) ? kNatMode : kRoutingMode;
    } catch (const Error&) {
        inputs.operationMode = -1;
    }
    try {
        inputs.functions = readEnabledFunctionsFile(joinPath(configDir, kEnabledFunctionsFileName)).list;
    } catch (const Error&) {
        inputs.functions = {};
    }
    return inputs;
}

} // namespace zz
