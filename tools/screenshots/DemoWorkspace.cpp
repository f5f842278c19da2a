#include "screenshots/DemoWorkspace.h"

#include "core/common/Errors.h"
#include "core/lang/TextTable.h"
#include "core/params/GeneralParameters.h"
#include "core/params/ParGenFile.h"
#include "core/tables/TranslateTable.h"
#include "core/tables/TranslateTableFile.h"
#include "core/workspace/Workspace.h"

#include <QDir>

namespace zz::shots {

namespace {

TranslateRow row(const QString& dataType, int slaveIdTcp, int addressTcp, int slaveId, int address,
                 int nPoint, const QString& mnemonic) {
    TranslateRow r;
    r.cell(ColDataType) = dataType;
    r.cell(ColSlaveIdTcp) = QString::number(slaveIdTcp);
    r.cell(ColAddressTcp) = QString::number(addressTcp);
    r.cell(ColSlaveId) = QString::number(slaveId);
    r.cell(ColAddress) = QString::number(address);
    r.cell(ColNPoint) = QString::number(nPoint);
    r.cell(ColMnemonic) = mnemonic;
    return r;
}

void makeFolder(const QString& path) {
    if (!QDir().mkpath(path))
        throw FileError(path, QStringLiteral("the folder cannot be created"));
}

} // namespace

QStringList writeDemoConfigurations(const QString& workspace) {
    const QString projects = joinPath(workspace, QStringLiteral("PROJECTS"));
    const QString plant = joinPath(projects, kDemoConfiguration);
    // One configuration only: the Open Configuration list keeps the file system's order, which
    // differs between machines.
    makeFolder(joinPath(plant, QStringLiteral("bin")));

    GeneralParameters parameters;
    parameters.operationMode = kNatMode;
    writeParGen(parameters, joinPath(plant, kParGenFileName));

    const QStringList& types = dataTypeTexts();
    TranslateTable table;
    table.assign({
        row(types[2], 1, 0, 5, 100, 10, QStringLiteral("Boiler temperatures")),
        row(types[3], 1, 100, 6, 0, 8, QStringLiteral("Flow meters")),
        row(types[0], 2, 0, 7, 0, 16, QStringLiteral("Pump relays")),
        row(types[1], 2, 100, 7, 200, 32, QStringLiteral("Alarm inputs")),
        row(types[2], 1, 10, 5, 200, 20, QStringLiteral("Boiler set points")),
        row(types[2], 1, 30, 8, 0, 12, QStringLiteral("Burner control")),
        row(types[3], 1, 110, 8, 100, 6, QStringLiteral("Burner diagnostics")),
        row(types[2], 3, 0, 9, 4000, 125, QStringLiteral("Energy meter")),
        row(types[2], 3, 200, 9, 4200, 2, QStringLiteral("Energy totals")),
        row(types[0], 2, 16, kDemoFaultySlave, 0, 8, QStringLiteral("Valve outputs")),
        row(types[1], 2, 132, kDemoFaultySlave, 0, 16, QStringLiteral("Valve limit switches")),
        row(types[3], 1, 120, 11, 0, 4, QStringLiteral("Level sensors")),
    });
    writeTranslateTableFile(table, joinPath(plant, kTranslateTableFileName));

    QStringList problems;
    TextTable texts;
    texts.LoadDefaultTexts();
    for (const RowFailure& failure : table.allFailures())
        problems.append(failure.message(texts));
    return problems;
}

} // namespace zz::shots
