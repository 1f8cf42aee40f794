#pragma once
// The name grid panel: a title and a page of names in rows and columns, row 0 left to
// the title. Once StartRefresh has run it repaints every 10 ms while it is shown.
//
// Calling order: size the control, SetColors, SetFont, SetGrid, StartRefresh, SetTitle,
// then SetTexts for each page.
#include <QBasicTimer>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <optional>

#include "screen/FittedText.h"
#include "screen/NameGridModel.h"

class QPainter;

class CNameGridStatic : public QWidget {
    Q_OBJECT
public:
    static constexpr int TIMER_GRID_REFRESH = 0;
    static constexpr int kRefreshMs = 10;

    explicit CNameGridStatic(QWidget* parent = nullptr);
    ~CNameGridStatic() override;

    // Starts (or restarts) the 10 ms refresh; nothing stops it.
    void StartRefresh();
    void SetTexts(const QString* texts, int n);
    void SetColors(ui::COLORREF back, ui::COLORREF text);
    // Font of title and cells, size in tenths of a point; replaces the previous one.
    void SetFont(int size, const QString& face);
    void SetGrid(int rows, int cols);
    // Stored only; the refresh (or the next paint) shows it.
    void SetTitle(QString title);

    const NameGridModel& Model() const { return m_model; }
    bool HasGridFont() const { return m_pFont.has_value(); }
    bool IsRefreshing() const { return m_refresh.isActive(); }

    void PaintGrid(QPainter& painter, QSize size) const;
    // Every later paint appends the box of each text it draws to record (none: nullptr).
    void SetTextRecord(TextRecord* record) { m_pRecord = record; }
    QImage RenderImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    NameGridModel m_model;
    std::optional<QFont> m_pFont;
    QBasicTimer m_refresh;
    TextRecord* m_pRecord = nullptr;
};
