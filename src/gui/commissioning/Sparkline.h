#pragma once

#include <QWidget>
#include <deque>

namespace zz {

// A small line chart of the last values of one register, newest at the right. Drawn with
// QPainter: Qt Charts would add a module under another licence (GPL or commercial, not LGPL)
// and a scene graph for sixty points.
class Sparkline : public QWidget {
    Q_OBJECT
public:
    explicit Sparkline(QWidget* parent = nullptr);

    // Keeps the newest `capacity` values.
    void setCapacity(int capacity);
    int capacity() const { return m_capacity; }
    void addValue(double value);
    void clear();
    const std::deque<double>& values() const { return m_values; }

    QSize sizeHint() const override { return {240, 60}; }
    QSize minimumSizeHint() const override { return {120, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_capacity = 60;
    std::deque<double> m_values;
};

} // namespace zz
