#pragma once

#include <QUndoCommand>
#include <functional>
#include <utility>

namespace zz {

// One undo step of a grid: the whole value before and after it, shown again through `apply`.
// Tables share their unchanged rows, so a step costs little more than what it changed.
template <typename Snapshot> class SnapshotCommand : public QUndoCommand {
public:
    using Apply = std::function<void(const Snapshot&)>;

    // `applied`: what is shown already is `after`, so the first redo has nothing to do.
    SnapshotCommand(Apply apply, Snapshot before, Snapshot after, const QString& text, bool applied)
        : QUndoCommand(text)
        , m_apply(std::move(apply))
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_skipRedo(applied) {}

    void undo() override { m_apply(m_before); }
    void redo() override {
        if (m_skipRedo) {
            m_skipRedo = false;
            return;
        }
        m_apply(m_after);
    }

private:
    Apply m_apply;
    Snapshot m_before;
    Snapshot m_after;
    bool m_skipRedo;
};

} // namespace zz
