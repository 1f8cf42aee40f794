#pragma once
// The result panel: a title, a caption and one drawing chosen by the draw mode
// (pseudo-three-dimensional bars, a three-dimensional pie, a text table, three centred
// lines or a two-column list), fed with colon-terminated lists. Callers never draw:
// they size the control, set colours, texts, lists and the draw mode, and it repaints.
//
// Calling order: size the control, SetBackColors (which also resets the draw mode to
// CHART_NONE), optionally SetTitle and SetCaption, SetDrawMode, then SetVoteData,
// SetTextLines or SetTextList. SetVoteData computes the bar geometry from the size of
// the moment, so the control is sized first.
#include <QImage>
#include <QWidget>

#include "screen/FittedText.h"
#include "screen/ResultChartModel.h"

class QPainter;

class CResultChart : public QWidget {
    Q_OBJECT
private:
    ResultChartModel m_model;

public:
    explicit CResultChart(QWidget* parent = nullptr);
    ~CResultChart() override;

    void SetTitle(QString title, ui::COLORREF colour);
    void SetCaption(QString caption, ui::COLORREF colour);
    void SetBackColors(ui::COLORREF back, ui::COLORREF plot);
    void SetDrawMode(int mode, int kind);
    void SetVoteData(QString list1, QString list2, ui::COLORREF colour);
    void SetTextLines(QString first, QString second, QString third, ui::COLORREF colour);
    void SetTextList(QString list, QString footer, ui::COLORREF colour);

    // Table layout of kind 1 (1 with a percentage column, 2 without); callers assign it
    // before they set the data.
    int& m_nPercentLayout;

    // Everything set and derived, for reading.
    const ResultChartModel& Model() const { return m_model; }

    // Draws the whole chart for a control of the given size (what a paint shows).
    void PaintChart(QPainter& painter, QSize size) const;
    // The chart as a picture of the control's current size.
    QImage RenderImage() const;

    // The face of every chart text.
    static QString FontFace();

    // Every later paint appends the box of each text it draws to record (none: nullptr).
    void SetTextRecord(TextRecord* record) { m_pRecord = record; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextRecord* m_pRecord = nullptr;
};
