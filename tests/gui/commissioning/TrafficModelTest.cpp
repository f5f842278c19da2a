/*
 * Tests for TrafficModel and TrafficFilter: appended exchanges reach the view in timed batches,
 * and an update finds its exchange whether it is already shown or still waiting. Pausing holds
 * appended lines back, and a capacity bound drops the oldest lines once they are shown. The filter
 * must follow outcomes that change after rows are in the model. `flush()` shows waiting lines at
 * once, so most tests use it in place of the batch timer.
 */
#include "gui/commissioning/TrafficModel.h"

#include "core/lang/TextTable.h"
#include "gui/commissioning/TrafficFilter.h"
#include "support/GuiFakes.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace zz {
namespace {

using commissioning::Exchange;
using commissioning::ExchangeOutcome;

// Builds an exchange for unit 1, function 3, ten points; `address` copies `sequence` so each line
// differs, and `row` names the translate-table row it belongs to. The outcome defaults to Pending,
// the state before any answer.
Exchange exchange(std::uint64_t sequence, int row, ExchangeOutcome outcome = ExchangeOutcome::Pending) {
    Exchange e;
    e.sequence = sequence;
    e.unit = 1;
    e.function = 3;
    e.address = static_cast<int>(sequence);
    e.count = 10;
    e.row = row;
    e.outcome = outcome;
    return e;
}

// `texts` is declared before `model`, so it is built first and is ready when the model's
// constructor receives it.
class TrafficModelTest : public ::testing::Test {
protected:
    TextTable texts = englishTexts();
    TrafficModel model{texts};
};

// 500 appends must give one `rowsInserted` signal, not 500; `waitUntil` runs the event loop until
// the batch timer has fired and every line is shown.
TEST_F(TrafficModelTest, LinesComeInBatchesNotOneChangePerRequest) {
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    for (std::uint64_t i = 1; i <= 500; ++i)
        model.append(exchange(i, 1));
    EXPECT_EQ(model.rowCount(), 0); // nothing until the batch is due
    ASSERT_TRUE(test::waitUntil([this] { return model.rowCount() == 500; }));
    EXPECT_EQ(inserted.count(), 1);
}

TEST_F(TrafficModelTest, AnAnswerUpdatesItsRequestsLineWhereverItStands) {
    model.append(exchange(1, 1));
    // Exchange 1 is shown now, while exchange 2 stays waiting, so the two updates below cover both
    // places an exchange can be.
    model.flush();
    model.append(exchange(2, 2));
    // Shown already, and still waiting for the batch: both find their line.
    model.update(exchange(1, 1, ExchangeOutcome::Answer));
    model.update(exchange(2, 2, ExchangeOutcome::Timeout));
    model.flush();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.record(0).outcome, ExchangeOutcome::Answer);
    EXPECT_EQ(model.record(1).outcome, ExchangeOutcome::Timeout);
    EXPECT_EQ(model.index(1, TrafficModel::ColOutcome).data().toString(), QStringLiteral("time-out"));
}

// Worked numbers: capacity 100, 80 lines shown, then 50 appended while paused and held back.
// Unpausing shows them with no `flush()` call, giving 130 lines, 30 over the bound, so sequences 1
// to 30 go and the lines run from 31 to 130.
TEST_F(TrafficModelTest, PausedLinesWaitAndTheOldestGiveWayPastTheBound) {
    model.setCapacity(100);
    for (std::uint64_t i = 1; i <= 80; ++i)
        model.append(exchange(i, 1, ExchangeOutcome::Answer));
    model.flush();
    model.setPaused(true);
    for (std::uint64_t i = 81; i <= 130; ++i)
        model.append(exchange(i, 1, ExchangeOutcome::Answer));
    model.flush(); // does nothing while paused
    EXPECT_EQ(model.rowCount(), 80);
    EXPECT_EQ(model.waitingCount(), 50);
    model.setPaused(false);
    ASSERT_EQ(model.rowCount(), 100);
    EXPECT_EQ(model.record(0).sequence, 31U);
    EXPECT_EQ(model.record(99).sequence, 130U);
}

TEST_F(TrafficModelTest, TheFilterFollowsAnOutcomeThatChanges) {
    TrafficFilter filter;
    filter.setSourceModel(&model);
    filter.setOutcomes(TrafficFilter::Outcomes::NotOk);
    model.append(exchange(1, 1));
    model.append(exchange(2, 2));
    model.flush();
    EXPECT_EQ(filter.rowCount(), 0); // waiting for their answers
    // No flush comes after the update, so the filter must see the changed outcome through the
    // model's own change signal.
    model.update(exchange(2, 2, ExchangeOutcome::Exception));
    EXPECT_EQ(filter.rowCount(), 1);
    filter.setOutcomes(TrafficFilter::Outcomes::All);
    // With all outcomes let through, only exchange 1, which belongs to row 1, is left.
    filter.setRow(1);
    EXPECT_EQ(filter.rowCount(), 1);
}

} // namespace
} // namespace zz
