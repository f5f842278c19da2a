/*
 * Runs the commissioning window end to end against its own simulator or a separate engine on
 * loopback. The rows of the plant's translate table are checked and given verdicts and reasons,
 * and the traffic, statistics, live polling, poll-list replay and report follow from that run.
 * SetUp writes the plant configuration. open builds the window with a simulator on a free port and
 * one silent slave, and runToTheEnd clicks Run and waits for an outcome. Most tests then read the
 * models behind the tables and the labels, and check dialogs through the world's recorded errors,
 * warnings and questions.
 */
#include "PlantConfiguration.h"
#include "core/image/ImageComposer.h"
#include "core/lang/AddedTexts.h"
#include "gateway/GatewayEngine.h"
#include "gateway/SimulatedBus.h"
#include "gateway/SimulatedPattern.h"
#include "gateway/commissioning/ExchangeCsv.h"
#include "gui/commissioning/LivePanel.h"
#include "gui/commissioning/PollsModel.h"
#include "gui/commissioning/RowsModel.h"
#include "gui/commissioning/Sparkline.h"
#include "gui/commissioning/TrafficFilter.h"
#include "gui/commissioning/TrafficModel.h"
#include "gui/commissioning/UCommissioning.h"
#include "gui/widgets/FlatButton.h"
#include "support/GuiFakes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace zz {
namespace {

using commissioning::Verdict;

class CommissioningWindowTest : public ::testing::Test {
protected:
    test::GuiWorld world;
    std::unique_ptr<TFCommissioning> window;

    // Every test starts from a configuration named Plant with the shared 50-row table; tests that
    // need another table overwrite it before calling open.
    void SetUp() override {
        world.startWithConfiguration(QStringLiteral("Plant"));
        test::writePlantConfiguration(world.state.ProjectDir, test::plantRows(), 40, true);
    }

    // Port 0 lets the system pick a free port for the simulator, and wireTime makes the simulated
    // bus take the wire's time; the preparation is handed the engine so it can plant the Silent
    // fault on kSilentSlave.
    void open(bool wireTime = false) {
        window = std::make_unique<TFCommissioning>(world.context, nullptr);
        gateway::EngineOptions options;
        options.listenPort = 0;
        options.wireTime = wireTime;
        window->setSimulatorOptions(options);
        window->setSimulatorPreparation([](gateway::GatewayEngine& engine) {
            engine.simulatedBus()->slaves().plantFault(test::kSilentSlave, {gateway::FaultKind::Silent, 0});
        });
        commissioning::CheckOptions check;
        check.queueMarginMs = 60;
        window->setCheckOptions(check);
        window->show();
    }
    template <typename T = QWidget> T* control(const char* name) const {
        T* widget = window->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The traffic table shows a TrafficFilter, so the TrafficModel is reached as that filter's
    // source model.
    RowsModel* rows() const { return qobject_cast<RowsModel*>(control<QTableView>("G_Rows")->model()); }
    QTableView* trafficView() const { return control<QTableView>("G_Traffic"); }
    TrafficModel* traffic() const {
        return qobject_cast<TrafficModel*>(
            qobject_cast<TrafficFilter*>(trafficView()->model())->sourceModel());
    }
    // Takes a row by its table number rather than its view line, since lineOfRow gives the line
    // that shows that row.
    QString cell(int row, int column, int role = Qt::DisplayRole) const {
        return rows()->data(rows()->index(rows()->lineOfRow(row), column), role).toString();
    }
    // Returns false when limitMs runs out before the check has stopped with an outcome.
    bool runToTheEnd(int limitMs = 20000) {
        control<FlatButton>("Btn_Run")->click();
        return test::waitUntil([this] { return !window->isRunning() && window->lastOutcome(); }, limitMs);
    }
    // Verdicts are compared as the words the current texts give them, which is what the cells
    // show.
    QString verdictWords(Verdict verdict) const {
        return commissioning::verdictText(verdict, world.state.Texts);
    }
};

TEST_F(CommissioningWindowTest, RowsTurnToPassedAndFailedAsTheMistakesSay) {
    open();
    // Before the run the rows are listed with what the table analysis finds in them.
    ASSERT_EQ(rows()->rowCount(), 50);
    // The shadowed and the switched-off rows carry a finding before any run, while a plain row
    // such as row 1 has neither a finding nor a verdict.
    EXPECT_FALSE(cell(test::kShadowedRow, RowsModel::ColFinding).isEmpty());
    EXPECT_FALSE(cell(test::kFirstSwitchedOffRow, RowsModel::ColFinding).isEmpty());
    EXPECT_TRUE(cell(1, RowsModel::ColFinding).isEmpty());
    EXPECT_TRUE(cell(1, RowsModel::ColVerdict).isEmpty());

    ASSERT_TRUE(runToTheEnd());
    const commissioning::CheckOutcome& outcome = *window->lastOutcome();
    EXPECT_TRUE(outcome.connectionError.isEmpty()) << outcome.connectionError.toStdString();
    // Rows count from 1: the switched-off range and the shadowed row fail, the silent slave's row
    // is skipped, and every other row passes.
    for (int row = 1; row <= 50; ++row) {
        Verdict expected = Verdict::Passed;
        if ((row >= test::kFirstSwitchedOffRow && row <= test::kLastSwitchedOffRow) ||
            row == test::kShadowedRow)
            expected = Verdict::Failed;
        if (row == test::kRowOfSilentSlave)
            expected = Verdict::Skipped;
        EXPECT_EQ(cell(row, RowsModel::ColVerdict), verdictWords(expected)) << "row " << row;
    }
    // Never colour alone: the failed verdict has its words, its icon and its colour.
    const QModelIndex failed = rows()->index(rows()->lineOfRow(test::kShadowedRow), RowsModel::ColVerdict);
    EXPECT_FALSE(rows()->data(failed, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(rows()->data(failed, Qt::BackgroundRole).value<QColor>().isValid());
    EXPECT_NE(rows()->data(failed, Qt::BackgroundRole),
              rows()->data(rows()->index(0, RowsModel::ColVerdict), Qt::BackgroundRole));
    // The reasons say what went wrong in words.
    EXPECT_TRUE(
        cell(test::kShadowedRow, RowsModel::ColReason).contains(QString::number(test::kShadowingRow)));
    EXPECT_TRUE(cell(test::kFirstSwitchedOffRow, RowsModel::ColReason)
                    .contains(commissioning::exceptionText(1, world.state.Texts), Qt::CaseInsensitive));
    EXPECT_TRUE(
        cell(test::kRowOfSilentSlave, RowsModel::ColReason).contains(QString::number(test::kSilentSlave)));
    // Answer time and first values of a row that passed.
    EXPECT_FALSE(cell(1, RowsModel::ColMs).isEmpty());
    // Row 1 holds ten registers of slave 1 from 1000: the first eight show, and that more follow.
    QStringList values = cell(1, RowsModel::ColValues).split(u' ');
    // Values are separated by spaces and end with an ellipsis when more follow, which gives
    // kShownValues pieces plus one.
    ASSERT_EQ(values.size(), RowsModel::kShownValues + 1);
    EXPECT_EQ(values.takeLast(), QStringLiteral("\u2026"));
    for (int i = 0; i < RowsModel::kShownValues; ++i)
        EXPECT_EQ(values[i].toInt(), gateway::simulatedRegister(3, 1, 1000 + i)) << i;

    // 43 passed, 6 failed and 1 not checked add up to the 50 rows.
    EXPECT_TRUE(control<QLabel>("L_Summary")
                    ->text()
                    .startsWith(QStringLiteral("43 of 50 rows passed, 6 failed, 1 not")))
        << control<QLabel>("L_Summary")->text().toStdString();
    EXPECT_TRUE(control<QLabel>("L_Budget")->text().contains(QStringLiteral("measured")));
    EXPECT_TRUE(control<FlatButton>("Btn_Report")->isEnabled());
    EXPECT_TRUE(world.dialogs.errors.isEmpty()) << world.dialogs.errors.join(u'\n').toStdString();
}

TEST_F(CommissioningWindowTest, TrafficFillsAndCanBePausedFilteredAndExported) {
    open();
    ASSERT_TRUE(runToTheEnd());
    const int lines = traffic()->rowCount();
    EXPECT_GT(lines, 50);
    // Every line ended: none is left waiting for its answer.
    for (const commissioning::Exchange& exchange : traffic()->records())
        EXPECT_NE(exchange.outcome, commissioning::ExchangeOutcome::Pending);

    // A row number in E_FilterRow keeps only that row's exchanges, and each shown line is mapped
    // back through the filter to its record.
    auto* filter = qobject_cast<TrafficFilter*>(trafficView()->model());
    control<QSpinBox>("E_FilterRow")->setValue(test::kFirstSwitchedOffRow);
    ASSERT_GT(filter->rowCount(), 0);
    for (int line = 0; line < filter->rowCount(); ++line)
        EXPECT_EQ(traffic()->record(filter->mapToSource(filter->index(line, 0)).row()).row,
                  test::kFirstSwitchedOffRow);
    // Row 0 lifts the row filter so that only the outcome filter acts; NotOk must then show some
    // lines but fewer than all.
    control<QSpinBox>("E_FilterRow")->setValue(0);
    auto* outcomes = control<QComboBox>("CB_FilterOutcome");
    outcomes->setCurrentIndex(outcomes->findData(static_cast<int>(TrafficFilter::Outcomes::NotOk)));
    ASSERT_GT(filter->rowCount(), 0);
    EXPECT_LT(filter->rowCount(), lines);

    // What the filter shows is what goes into the CSV.
    world.fileChooser.names.push_back(world.path(QStringLiteral("traffic.csv")));
    control<FlatButton>("Btn_ExportTraffic")->click();
    const QList<QByteArray> csv = test::readFile(world.path(QStringLiteral("traffic.csv"))).split('\n');
    EXPECT_TRUE(csv.first().contains(commissioning::kExchangeCsvHeader.toUtf8()));
    EXPECT_EQ(csv.size() - 2, filter->rowCount()); // the header, and nothing after the last line end
    outcomes->setCurrentIndex(0);

    // Paused, new lines wait and the view holds still; they come on resume.
    control<FlatButton>("Btn_Pause")->click();
    ASSERT_TRUE(traffic()->isPaused());
    EXPECT_EQ(control<FlatButton>("Btn_Pause")->text(), QStringLiteral("Resume"));
    EXPECT_FALSE(control<FlatButton>("Btn_Pause")->shortcut().isEmpty()); // the new caption has its letter
    // A run started while paused empties the model and holds its lines as waiting. Resuming brings
    // in as many lines as the first run made, which relies on both runs making the same number.
    ASSERT_TRUE(runToTheEnd());
    EXPECT_EQ(traffic()->rowCount(), 0); // a new run clears what was shown
    EXPECT_GT(traffic()->waitingCount(), 50);
    EXPECT_FALSE(control<QLabel>("L_Waiting")->text().isEmpty());
    control<FlatButton>("Btn_Pause")->click();
    EXPECT_EQ(traffic()->rowCount(), lines);
    EXPECT_EQ(traffic()->waitingCount(), 0);
}

TEST_F(CommissioningWindowTest, CancelStopsTheCheckWithinASecondAndLeavesTheRestNotChecked) {
    // The wire's timing at 115200 bit/s makes the check long enough to stop in the middle.
    test::writePlantConfiguration(world.state.ProjectDir, test::largePlantRows(400), 40, false);
    open(true);
    control<FlatButton>("Btn_Run")->click();
    ASSERT_TRUE(window->isRunning());
    // Waiting for row 3 to pass puts the cancel in the middle of a running check, after some rows
    // already have verdicts.
    ASSERT_TRUE(
        test::waitUntil([this] { return cell(3, RowsModel::ColVerdict) == verdictWords(Verdict::Passed); }));
    EXPECT_FALSE(control<FlatButton>("Btn_Run")->isEnabled());
    EXPECT_FALSE(control<QRadioButton>("RB_Device")->isEnabled());

    QElapsedTimer stopping;
    stopping.start();
    control<FlatButton>("Btn_Cancel")->click();
    // One second is the limit the test name sets for stopping; the time measured is printed, not
    // asserted.
    ASSERT_TRUE(test::waitUntil([this] { return !window->isRunning(); }, 1000));
    std::printf("[ measured ] Cancel stopped the check after %lld ms\n",
                static_cast<long long>(stopping.elapsed()));
    ASSERT_NE(window->lastOutcome(), nullptr);
    EXPECT_TRUE(window->lastOutcome()->cancelled);
    // Row 400, the last, is not reached before the cancel, so it keeps the Pending words.
    EXPECT_EQ(cell(400, RowsModel::ColVerdict), verdictWords(Verdict::Pending));
    EXPECT_TRUE(control<FlatButton>("Btn_Run")->isEnabled());
    EXPECT_FALSE(control<FlatButton>("Btn_Cancel")->isEnabled());
}

TEST_F(CommissioningWindowTest, ReportIsWrittenAsPdfAndHtmlAndThePdfRenders) {
    open();
    ASSERT_TRUE(runToTheEnd());
    const QString pdf = world.path(QStringLiteral("report.pdf"));
    const QString html = world.path(QStringLiteral("report.html"));
    // Each click on Report takes the next name the chooser holds, so the first click writes the
    // PDF and the second writes the HTML.
    world.fileChooser.names = {pdf, html};
    control<FlatButton>("Btn_Report")->click();
    // Laid out on a thread of its own: the window goes on, and cannot start another run meanwhile.
    EXPECT_TRUE(window->isWritingReport());
    EXPECT_FALSE(control<FlatButton>("Btn_Run")->isEnabled());
    EXPECT_FALSE(control<FlatButton>("Btn_Report")->isEnabled());
    ASSERT_TRUE(test::waitUntil([this] { return !window->isWritingReport(); }));
    EXPECT_TRUE(control<FlatButton>("Btn_Run")->isEnabled());
    control<FlatButton>("Btn_Report")->click();
    ASSERT_TRUE(test::waitUntil([this] { return !window->isWritingReport(); }));
    EXPECT_TRUE(world.dialogs.errors.isEmpty()) << world.dialogs.errors.join(u'\n').toStdString();
    ASSERT_EQ(world.fileChooser.requests.size(), 2U);
    EXPECT_EQ(world.fileChooser.requests[0].folder, world.state.ProjectDir);

    const QByteArray page = test::readFile(html);
    EXPECT_TRUE(page.contains("Plant"));
    EXPECT_TRUE(page.contains(verdictWords(Verdict::Failed).toUtf8()));
    EXPECT_TRUE(test::readFile(pdf).startsWith("%PDF-"));

    // Rendered as a customer would print it: every page has something on it.
    const QString prefix = world.path(QStringLiteral("page"));
    QProcess pdftoppm;
    // pdftoppm must be on the path; it turns each page into a PNG at 40 dpi, named from the prefix
    // so the page*.png filter below finds it.
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf, prefix});
    ASSERT_TRUE(pdftoppm.waitForFinished(30000));
    ASSERT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
    const QStringList pages =
        QDir(world.dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    ASSERT_GE(pages.size(), 2); // 50 rows do not fit one page
    for (const QString& name : pages) {
        const QImage image(world.path(name));
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        // A pixel counts as inked when its gray is below 128, and a page must have more than one
        // pixel in 200 inked, for example more than 600 on a 300 × 400 image.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(inked, image.width() * image.height() / 200) << name.toStdString() << " is blank";
    }
}

TEST_F(CommissioningWindowTest, ACancelledFileChoiceWritesNothingAndAFailedWriteIsShown) {
    open();
    EXPECT_FALSE(control<FlatButton>("Btn_Report")->isEnabled()); // nothing checked yet
    ASSERT_TRUE(runToTheEnd());
    control<FlatButton>("Btn_Report")->click(); // the chooser answers nothing: cancelled
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
    // A plain file stands where the report's folder would be, so the write fails, and its one
    // error is recorded once the background writing ends.
    world.fileChooser.names.push_back(world.path(QStringLiteral("no-such-folder/report.pdf")));
    QFile::remove(world.path(QStringLiteral("no-such-folder")));
    test::writeFile(world.path(QStringLiteral("no-such-folder")), "a file where the folder would be");
    control<FlatButton>("Btn_Report")->click();
    ASSERT_TRUE(test::waitUntil([this] { return !window->isWritingReport(); }));
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    EXPECT_TRUE(world.dialogs.errors.first().startsWith(QStringLiteral("The report could not be written")));
}

TEST_F(CommissioningWindowTest, StatisticsShowTheSimulatorsCountersPerSlave) {
    open();
    ASSERT_TRUE(runToTheEnd());
    QAbstractItemModel* statistics = control<QTableView>("G_Statistics")->model();
    ASSERT_EQ(statistics->rowCount(), 5); // slaves 1, 2, 3, 4 and 9
    int requests = 0;
    // Column 1 holds each slave's request count, and the sum over all slaves must reach at least
    // one request per row.
    for (int line = 0; line < statistics->rowCount(); ++line)
        requests += statistics->index(line, 1).data().toInt();
    EXPECT_GE(requests, 50);
    // The silent slave's time-outs are counted.
    EXPECT_EQ(statistics->index(4, 0).data().toInt(), test::kSilentSlave);
    EXPECT_GT(statistics->index(4, 4).data().toInt(), 0);
    // The simulator info label is filled once a run has used the simulator.
    EXPECT_FALSE(control<QLabel>("L_SimulatorInfo")->text().isEmpty());
}

TEST_F(CommissioningWindowTest, DoubleClickPollsARowLiveWithItsChart) {
    open();
    // A short refresh interval lets the chart gather three values quickly.
    window->setRefreshInterval(30);
    QTableView* grid = control<QTableView>("G_Rows");
    const QModelIndex first = grid->model()->index(0, RowsModel::ColDataType);
    grid->scrollTo(first);
    // A double click as the user gives it: the press that selects the row, then the second one.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
    auto* live = control<LivePanel>("P_Live");
    ASSERT_TRUE(live->isPolling());
    EXPECT_TRUE(live->isVisible());
    EXPECT_EQ(live->polledRow(), 1);
    // Three or more chart values show the row read again and again; the newest chart value and the
    // values table's first line must both equal the pattern.
    ASSERT_TRUE(test::waitUntil([live] { return live->chart()->values().size() >= 3; }));
    // Row 1 maps to slave 1 at 1000: the simulator's pattern, read again and again.
    const int expected = gateway::simulatedRegister(3, 1, 1000);
    EXPECT_EQ(live->valuesView()->model()->index(0, 1).data().toInt(), expected);
    EXPECT_EQ(live->chart()->values().back(), expected);
    // After the flush the traffic model holds the live reads, and the first of them belongs to row
    // 1.
    traffic()->flush();
    ASSERT_GT(traffic()->rowCount(), 0);
    EXPECT_EQ(traffic()->record(0).row, 1);

    control<FlatButton>("Btn_StopLive")->click();
    EXPECT_FALSE(live->isPolling());
    EXPECT_FALSE(live->isVisible());

    // Enter on a row polls it as well: here the row of the silent slave, whose failure is said.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(rows()->lineOfRow(test::kRowOfSilentSlave), 0));
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(live->isPolling());
    EXPECT_EQ(live->polledRow(), test::kRowOfSilentSlave);
    ASSERT_TRUE(test::waitUntil([this] { return !control<QLabel>("L_LiveState")->text().isEmpty(); }));
    const QString state = control<QLabel>("L_LiveState")->text();
    // Either answer is accepted: a time-out, or exception 11, the Modbus code for a target device
    // that failed to respond; no value reaches the chart either way.
    EXPECT_TRUE(state == QStringLiteral("time-out") || state.startsWith(QStringLiteral("exception 11")))
        << state.toStdString();
    EXPECT_TRUE(live->chart()->values().empty());
}

TEST_F(CommissioningWindowTest, TheConverterAtAnAddressIsCheckedAndABadAddressIsRefused) {
    // A converter stand-in: an engine of the same image on loopback, started apart from the window.
    gateway::EngineOptions options;
    options.listenPort = 0;
    options.wireTime = false;
    // The device engine runs apart from the window, so the window's own simulator must stay
    // stopped throughout the check below.
    gateway::GatewayEngine device(image::imageOfBankFileOrConfiguration(world.state.ProjectDir), options);
    ASSERT_TRUE(device.start().ok);
    open();
    // The configuration's address is offered first.
    EXPECT_EQ(control<QComboBox>("E_Address")->currentText(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(control<QLineEdit>("E_Port")->text(), QStringLiteral("1502"));
    control<QRadioButton>("RB_Device")->setChecked(true);
    EXPECT_FALSE(window->findChild<QTabWidget*>(QStringLiteral("PC_Pages"))->isTabEnabled(2));

    // 256 does not fit in an address byte, so the run is refused and the error names the text as
    // typed.
    control<QComboBox>("E_Address")->setEditText(QStringLiteral("127.0.0.256"));
    control<FlatButton>("Btn_Run")->click();
    EXPECT_FALSE(window->isRunning());
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    EXPECT_TRUE(world.dialogs.errors.first().contains(QStringLiteral("127.0.0.256")));
    control<QComboBox>("E_Address")->setEditText(QStringLiteral("127.0.0.1"));
    // A port above 65535 is refused with its own error, the second one recorded.
    control<QLineEdit>("E_Port")->setText(QStringLiteral("70000"));
    control<FlatButton>("Btn_Run")->click();
    ASSERT_EQ(world.dialogs.errors.size(), 2);
    EXPECT_EQ(world.dialogs.errors.last(),
              QStringLiteral("The port must be a whole number from 1 to 65535."));

    // The device listened on port 0, so its port is the one the system picked, and only that port
    // reaches it.
    control<QLineEdit>("E_Port")->setText(QString::number(device.port()));
    ASSERT_TRUE(runToTheEnd());
    // simulated is false for an outcome from a real connection.
    EXPECT_FALSE(window->lastOutcome()->simulated);
    // Against a device a normal answer of the right length passes: the shadowed row cannot show.
    EXPECT_EQ(cell(1, RowsModel::ColVerdict), verdictWords(Verdict::Passed));
    EXPECT_EQ(cell(test::kFirstSwitchedOffRow, RowsModel::ColVerdict), verdictWords(Verdict::Failed));
    EXPECT_FALSE(window->simulator().isRunning());
}

TEST_F(CommissioningWindowTest, WhatTheAnalysisFindsInTheWholeTableIsSaidWhenItOpens) {
    // Routing mode: the converter does not use the table.
    test::writeFile(world.state.ProjectDir + QStringLiteral("/ParGen.xml"),
                    "<General_Parameter><MODE>0</MODE></General_Parameter>");
    // MODE 0 in the parameters file written before open is what the window reports as Routing, so
    // it lists no rows and names the 50 rows left unused.
    open();
    EXPECT_EQ(rows()->rowCount(), 0);
    EXPECT_EQ(control<QLabel>("L_Summary")->text(),
              QStringLiteral(
                  "The operation mode is Routing, so the 50 row(s) of the translate table are not used"));
}

TEST_F(CommissioningWindowTest, RoutingModeReadsTheRangesTheUserNames) {
    test::writeFile(
        world.state.ProjectDir + QStringLiteral("/ParGen.xml"),
        "<General_Parameter><MODE>0</MODE><BAUD>7</BAUD><TIME_OUT>40</TIME_OUT></General_Parameter>");
    open();
    auto* ranges = control<QLineEdit>("E_Ranges");
    ASSERT_TRUE(ranges->isVisible());
    EXPECT_EQ(rows()->rowCount(), 0);

    // Nothing named, then an item that is no range: each is refused, naming what to mend.
    control<FlatButton>("Btn_Run")->click();
    EXPECT_FALSE(window->isRunning());
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    EXPECT_TRUE(world.dialogs.errors[0].startsWith(QStringLiteral("The operation mode is Routing")));
    // After the refusal the focus goes to the ranges field so the user can type at once.
    EXPECT_EQ(window->focusWidget(), ranges);
    // Rows are listed only once every item is a range, so the valid first item alone lists none.
    QTest::keyClicks(ranges, QStringLiteral("1:holding:100:12 4:coils:0:8"));
    EXPECT_EQ(rows()->rowCount(), 0);
    control<FlatButton>("Btn_Run")->click();
    EXPECT_FALSE(window->isRunning());
    ASSERT_EQ(world.dialogs.errors.size(), 2);
    EXPECT_TRUE(world.dialogs.errors[1].startsWith(QStringLiteral("\"4:coils:0:8\" is not a range to read")));
    // The bad item is selected, so the typing below replaces just that item: coil is accepted
    // where coils was not.
    EXPECT_EQ(ranges->selectedText(), QStringLiteral("4:coils:0:8"));

    // Mended, the ranges are listed as rows at once and read where they are.
    QTest::keyClicks(ranges, QStringLiteral("4:coil:0:8"));
    ASSERT_EQ(rows()->rowCount(), 2);
    EXPECT_EQ(cell(2, RowsModel::ColRtuSlave), QStringLiteral("4"));
    ASSERT_TRUE(runToTheEnd());
    EXPECT_EQ(world.dialogs.errors.size(), 2);
    EXPECT_EQ(cell(1, RowsModel::ColVerdict), verdictWords(Verdict::Passed))
        << cell(1, RowsModel::ColReason).toStdString();
    EXPECT_EQ(cell(2, RowsModel::ColVerdict), verdictWords(Verdict::Passed))
        << cell(2, RowsModel::ColReason).toStdString();
    const QStringList values = cell(1, RowsModel::ColValues).split(u' ');
    // Row 1 reads slave 1's holding registers from 100, which the simulator fills with the type 3
    // pattern.
    EXPECT_EQ(values[0].toInt(), gateway::simulatedRegister(3, 1, 100));
    // The field stays editable after the run so the ranges can be changed for another.
    EXPECT_FALSE(ranges->isReadOnly());
}

TEST_F(CommissioningWindowTest, TheRangesFieldIsOnlyThereInRoutingMode) {
    open();
    EXPECT_FALSE(control<QLineEdit>("E_Ranges")->isVisible());
    EXPECT_EQ(rows()->rowCount(), 50);
}

TEST_F(CommissioningWindowTest, ThePollListIsReplayedOnItsOwnPageAndInTheReport) {
    // Row 1 holds unit 1's holding registers 0 to 9, row 2 10 to 19.
    const QString csv = world.path(QStringLiteral("scada.csv"));
    test::writeFile(csv, "unit,function,start,count\n"
                         "1,3,0,10\n"
                         "1,3,5,10\n"
                         "1,16,0,2\n"
                         "1;3;x;1\n");
    open();
    auto* pages = control<QTabWidget>("PC_Pages");
    auto* polls = qobject_cast<PollsModel*>(control<QTableView>("G_Polls")->model());
    ASSERT_NE(polls, nullptr);
    EXPECT_FALSE(pages->isTabEnabled(3));
    EXPECT_EQ(control<QLabel>("L_PollList")->text(),
              QStringLiteral("No poll list: only the rows are checked"));

    // A file that cannot be read is said, and nothing is taken.
    world.fileChooser.names = {world.path(QStringLiteral("missing.csv")), csv};
    control<QPushButton>("Btn_PollList")->click();
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    EXPECT_TRUE(world.dialogs.errors[0].startsWith(QStringLiteral("The poll list could not be read: ")));
    EXPECT_EQ(polls->rowCount(), 0);

    // The lines it cannot use are named; the others are taken.
    control<QPushButton>("Btn_PollList")->click();
    ASSERT_EQ(world.dialogs.warnings.size(), 1);
    EXPECT_TRUE(
        world.dialogs.warnings[0].startsWith(QStringLiteral("These lines of scada.csv were left out")));
    EXPECT_TRUE(world.dialogs.warnings[0].contains(QStringLiteral("line 4: function 16 is not a read")));
    EXPECT_TRUE(world.dialogs.warnings[0].contains(QStringLiteral("line 5: ")));
    EXPECT_EQ(control<QLabel>("L_PollList")->text(),
              QStringLiteral("scada.csv: 2 request(s) of the SCADA, replayed after the rows"));
    // Page 3 holds the poll list and is enabled only while a list is loaded.
    EXPECT_TRUE(pages->isTabEnabled(3));
    ASSERT_EQ(polls->rowCount(), 2);

    ASSERT_TRUE(runToTheEnd());
    const auto at = [polls](int line, int column) {
        return polls->data(polls->index(line, column), Qt::DisplayRole).toString();
    };
    // Each poll line shows its line in the file, so the first kept request shows 2.
    EXPECT_EQ(at(0, PollsModel::ColLine), QStringLiteral("2"));
    EXPECT_EQ(at(0, PollsModel::ColVerdict), verdictWords(Verdict::Passed))
        << at(0, PollsModel::ColReason).toStdString();
    // A read across two rows is what a SCADA merged: the converter cannot serve it.
    EXPECT_EQ(at(1, PollsModel::ColRows), QStringLiteral("1, 2"));
    EXPECT_EQ(at(1, PollsModel::ColVerdict), verdictWords(Verdict::Failed));
    EXPECT_FALSE(at(1, PollsModel::ColReason).isEmpty());

    const QString html = world.path(QStringLiteral("report.html"));
    world.fileChooser.names = {html};
    control<FlatButton>("Btn_Report")->click();
    ASSERT_TRUE(test::waitUntil([this] { return !window->isWritingReport(); }));
    // The poll-list result follows the rows' result on a new line of the summary.
    EXPECT_TRUE(
        control<QLabel>("L_Summary")->text().contains(QStringLiteral("\n1 of 2 poll-list requests passed")))
        << control<QLabel>("L_Summary")->text().toStdString();
    const QByteArray page = test::readFile(html);
    EXPECT_TRUE(page.contains("<h2>SCADA poll list</h2>"));
    EXPECT_TRUE(page.contains("1 of 2 poll-list requests passed"));

    control<QPushButton>("Btn_PollListRemove")->click();
    EXPECT_EQ(polls->rowCount(), 0);
    EXPECT_FALSE(pages->isTabEnabled(3));
    EXPECT_FALSE(control<QPushButton>("Btn_PollListRemove")->isEnabled());
}

TEST_F(CommissioningWindowTest, ASimulatorThatCannotListenIsSaidAndNothingRuns) {
    QTcpServer taken;
    // A server bound to a free local port keeps that port taken, so the simulator, set to the same
    // port after open, cannot listen.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    open();
    gateway::EngineOptions options;
    options.listenPort = taken.serverPort();
    options.wireTime = false;
    window->setSimulatorOptions(options);
    control<FlatButton>("Btn_Run")->click();
    EXPECT_FALSE(window->isRunning());
    EXPECT_FALSE(window->simulator().isRunning());
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    EXPECT_TRUE(
        world.dialogs.errors.first().startsWith(QStringLiteral("The simulator could not be started: ")));
    EXPECT_TRUE(world.dialogs.errors.first().contains(QString::number(taken.serverPort())));
}

TEST_F(CommissioningWindowTest, ANoConnectionIsSaidAndNoReportIsOffered) {
    open();
    control<QRadioButton>("RB_Device")->setChecked(true);
    control<QComboBox>("E_Address")->setEditText(QStringLiteral("127.0.0.1"));
    control<QLineEdit>("E_Port")->setText(QStringLiteral("9")); // nothing listens on the discard port
    // A failed connection still ends the run with an outcome, so runToTheEnd returns true; the
    // summary says where the connection failed, and no report is offered.
    ASSERT_TRUE(runToTheEnd());
    EXPECT_TRUE(
        control<QLabel>("L_Summary")->text().startsWith(QStringLiteral("No connection to 127.0.0.1:9")));
    EXPECT_FALSE(control<FlatButton>("Btn_Report")->isEnabled());
}

TEST_F(CommissioningWindowTest, EscapeClosesAndStopsTheSimulator) {
    open();
    ASSERT_TRUE(runToTheEnd());
    ASSERT_TRUE(window->simulator().isRunning());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->simulator().isRunning());
}

TEST_F(CommissioningWindowTest, EscapeDuringACheckCancelsItAndAShowingStartsAfresh) {
    test::writePlantConfiguration(world.state.ProjectDir, test::largePlantRows(400), 40, false);
    open(true);
    control<FlatButton>("Btn_Run")->click();
    ASSERT_TRUE(window->isRunning());
    // Escape in the middle of a 400-row check with wire timing cancels the check as it closes the
    // window.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isRunning());
    EXPECT_FALSE(window->simulator().isRunning());

    window->show();
    EXPECT_EQ(window->lastOutcome(), nullptr);
    EXPECT_EQ(traffic()->rowCount(), 0);
    EXPECT_TRUE(cell(1, RowsModel::ColVerdict).isEmpty());
    EXPECT_FALSE(control<FlatButton>("Btn_Report")->isEnabled());
}

TEST_F(CommissioningWindowTest, TheWriteTestRunsOnlyAfterTheUserAgrees) {
    open();
    control<QCheckBox>("CB_WriteTest")->setChecked(true);
    // The dialog fake answers questions from this queue; false refuses the write test, so nothing
    // runs and the question is recorded.
    world.dialogs.answers = {false};
    control<FlatButton>("Btn_Run")->click();
    EXPECT_FALSE(window->isRunning());
    ASSERT_EQ(world.dialogs.questions.size(), 1);
    EXPECT_TRUE(
        world.dialogs.questions.first().startsWith(QStringLiteral("The write test writes to the plant")));

    world.dialogs.answers = {true};
    ASSERT_TRUE(runToTheEnd());
    // With consent, row 1's write is checked and must come out Verified.
    const commissioning::RowResult& row1 = window->lastOutcome()->rows.front();
    EXPECT_EQ(row1.write, commissioning::WriteCheck::Verified);
}

TEST_F(CommissioningWindowTest, ALanguageChangeReachesEveryText) {
    open();
    ASSERT_TRUE(runToTheEnd());
    world.state.Texts.set(added::CheckRun, QStringLiteral("Avvia"));
    world.state.Texts.set(added::RowsPage, QStringLiteral("Righe"));
    world.state.Texts.set(added::ColumnVerdict, QStringLiteral("Esito"));
    world.state.Texts.set(added::VerdictPassed, QStringLiteral("Superata"));
    // From this run's 43 passed of 50, 6 failed and 1 not checked, the format's first four fields
    // give the summary its start, 43/50 6 1.
    world.state.Texts.set(added::ReportSummary, QStringLiteral("%1/%2 %3 %4 %5/%6"));
    world.state.Texts.set(added::PollsPage, QStringLiteral("Lista di polling"));
    world.state.Texts.set(added::PollListNone, QStringLiteral("Nessuna lista di polling"));
    // Set_Lang is called directly, without a context language change, to reread every text.
    window->Set_Lang();
    EXPECT_EQ(control<QTabWidget>("PC_Pages")->tabText(3), QStringLiteral("Lista di polling"));
    EXPECT_EQ(control<QLabel>("L_PollList")->text(), QStringLiteral("Nessuna lista di polling"));
    EXPECT_EQ(control<FlatButton>("Btn_Run")->text(), QStringLiteral("Avvia"));
    EXPECT_EQ(control<QTabWidget>("PC_Pages")->tabText(0), QStringLiteral("Righe"));
    EXPECT_EQ(rows()->headerData(RowsModel::ColVerdict, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Esito"));
    EXPECT_EQ(cell(1, RowsModel::ColVerdict), QStringLiteral("Superata"));
    EXPECT_TRUE(control<QLabel>("L_Summary")->text().startsWith(QStringLiteral("43/50 6 1")));
}

// A 2000-row check (ten registers a row) through the window: the longest time the event loop went
// without running a 1 ms timer is measured and reported, not asserted (speed is measured, never a
// test's verdict).
TEST_F(CommissioningWindowTest, LongestEventLoopGapDuringA2000RowCheckIsMeasured) {
    test::writePlantConfiguration(world.state.ProjectDir, test::largePlantRows(2000), 40, false);
    open();
    QElapsedTimer clock;
    // last and longest are nanoseconds on clock, so the first gap runs from the clock's start.
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticks;
    ticks.setInterval(1);
    // Each 1 ms tick records the time since the previous tick, so a tick held up by a busy event
    // loop shows as a long gap.
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    ticks.start();
    QElapsedTimer whole;
    whole.start();
    // A 60 s limit leaves room for the 2000 rows.
    ASSERT_TRUE(runToTheEnd(60000));
    ticks.stop();
    std::printf("[ measured ] 2000-row check through the window: %lld ms, longest event-loop gap %.1f ms, "
                "%d traffic lines\n",
                static_cast<long long>(whole.elapsed()), static_cast<double>(longest) / 1e6,
                traffic()->rowCount());
    // The longest gap is also recorded as a test property, in microseconds.
    RecordProperty("longestEventLoopGapUs", static_cast<int>(longest / 1000));
    EXPECT_EQ(window->lastOutcome()->rowsWith(Verdict::Passed), 2000);
    EXPECT_EQ(rows()->rowCount(), 2000);
}

} // namespace
} // namespace zz
