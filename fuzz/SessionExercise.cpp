#include "fuzz/SessionExercise.h"

#include "session/samples/GraphRulers.h"
#include "session/samples/SessionData.h"
#include "tests/support/CountingDC.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace fuzz {

namespace {

// The main graph's client area in pixels: the plot with the time ruler above it and the value ruler at its
// left.
const CRect kClient{0, 0, 460, 240};
const CRect kPlot = PlotRectOf(kClient);
constexpr COLORREF kBackground = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);

// Keeps the results read, so that no read is optimised away.
volatile std::int64_t g_sink = 0;

std::vector<int> ChannelNumbers(const CSessionData& session) {
    std::vector<int> numbers;
    for (int i = 0; i < session.GetAnalogChannelCount(); ++i)
        numbers.push_back(i);
    for (int j = 0; j < session.GetDigitalChannelCount(); ++j)
        numbers.push_back(kFirstDigitalChannel + j);
    return numbers;
}

// The summary in each version's form, as the session description shows it, and the channel tables in each
// version's form, as saving the session writes them back.
void ReadSummary(const CSessionData& session) {
    SessionRecord record;
    SessionRecordV2 recordV2;
    SessionRecordV1 recordV1;
    g_sink = g_sink + session.GetSessionRecord(&record) + session.GetSessionRecordV2(&recordV2) +
             session.GetSessionRecordV1(&recordV1);
    g_sink = g_sink + static_cast<std::int64_t>(session.GetStartTime() != session.GetEndTime()) +
             static_cast<std::int64_t>(session.GetSamplePeriod() != 0);
    const auto tables = std::make_unique<ChannelSettingsBlocks>();
    const auto tablesV1 = std::make_unique<ChannelSettingsBlocksV1>();
    g_sink = g_sink + session.GetChannelSettings(tables.get()) + session.GetChannelSettingsV2(tables.get()) +
             session.GetChannelSettingsV1(tablesV1.get());
}

void ReadChannels(CSessionData& session, const std::vector<int>& numbers) {
    const auto last = static_cast<double>(session.GetSampleCount() - 1);
    for (const int number : numbers) {
        g_sink = g_sink + static_cast<std::int64_t>(session.GetChannelName(number).size() +
                                                    session.GetChannelUnit(number).size());
        g_sink = g_sink + session.GetChannelLineWidth(number) + session.GetChannelLineType(number) +
                 static_cast<std::int64_t>(session.GetChannelColor(number)) +
                 session.GetChannelVisible(number);
        for (const double x : {0.0, last / 2, last, last + 1}) {
            g_sink = g_sink + session.GetChannelCode(number, x);
            g_sink = g_sink + static_cast<std::int64_t>(session.GetChannelValue(number, x) != 0) +
                     static_cast<std::int64_t>(session.GetChannelPercent(number, x) != 0);
        }
    }
}

// Paints the main graph over the visible range as the viewer does after each change of the range: the grid,
// every curve and the active one over them, the time and value rulers with the crosshair in the plot; then
// hit-tests every curve and reads each channel's extremes over the range, as the mouse and the tool windows
// do. The options take turns from one range to the next (odd: as printed, hidden curves left out, in
// percent and centred).
void ShowRange(CSessionData& session, const std::vector<int>& numbers, int turn) {
    testsupport::CountingDC dc;
    const BOOL screen = turn % 2 == 0 ? TRUE : FALSE;
    const double startTime = session.GetViewStartTime();
    const double endTime = session.GetViewEndTime();
    const double ky = session.GetActiveChannelKY();
    const double kSeek = session.GetActiveChannelKSeek();
    const double nominal = session.GetActiveChannelNominal();
    DrawTimeGrid(&dc, kPlot, kInk, startTime, endTime);
    DrawValueGrid(&dc, kPlot, kInk, ky, kSeek, nominal, screen);
    session.DrawAllChannels(&dc, kPlot.left, kPlot.top, kPlot.right, kPlot.bottom, screen, screen, !screen,
                            screen, !screen);
    session.DrawActiveChannel(&dc, kPlot.left, kPlot.top, kPlot.right, kPlot.bottom, session.GetViewStart(),
                              session.GetViewEnd(), FALSE, screen, FALSE, screen, FALSE);
    const int crosshairX = kPlot.left + kPlot.Width() / 3;
    const int crosshairY = kPlot.top + kPlot.Height() / 2;
    DrawTimeRuler(&dc, TimeRulerRectOf(kClient), crosshairX, crosshairY, kBackground, kInk, startTime,
                  endTime);
    DrawValueRuler(&dc, ValueRulerRectOf(kClient), crosshairX, crosshairY, kBackground, kInk, ky, kSeek,
                   nominal, session.GetActiveChannelName(), session.GetActiveChannelUnit(), screen);
    for (const int number : numbers) {
        double min = 0;
        double max = 0;
        g_sink = g_sink + session.GetChannelMinMax(number, &min, &max);
        g_sink = g_sink + session.HitTestChannel(crosshairX - kPlot.left, crosshairY - kPlot.top, kPlot.left,
                                                 kPlot.top, kPlot.right, kPlot.bottom, number,
                                                 session.GetViewStart(), session.GetViewEnd(), TRUE, screen,
                                                 FALSE);
    }
    g_sink = g_sink + dc.Checksum();
}

} // namespace

void ExerciseSession(CSessionData& session) {
    const std::vector<int> numbers = ChannelNumbers(session);
    ReadSummary(session);
    ReadChannels(session, numbers);
    for (const int number : numbers)
        session.SetActiveChannel(number);

    testsupport::CountingDC whole;
    session.DrawWholeSession(&whole, kPlot.left, kPlot.top, kPlot.right, kPlot.bottom, TRUE, TRUE, FALSE,
                             TRUE, FALSE);
    g_sink = g_sink + whole.Checksum();

    // Ranges from the whole session down to a few samples: the curves choose their level of detail by the
    // samples per pixel.
    const std::int64_t count = session.GetSampleCount();
    int turn = 0;
    for (std::int64_t width = count; width >= 2; width /= 10) {
        const std::int64_t first = (count - width) / 2;
        session.SetViewRange(static_cast<double>(first), static_cast<double>(first + width - 1));
        ShowRange(session, numbers, turn++);
    }

    using Step = void (*)(CSessionData&);
    const Step steps[] = {
        [](CSessionData& s) { s.GoHome(); },
        [](CSessionData& s) { s.PageRight(); },
        [](CSessionData& s) { s.ZoomByWheel(120); },
        [](CSessionData& s) { s.ScrollByWheel(-120); },
        [](CSessionData& s) { s.ZoomToPixels(kPlot.left, kPlot.right, 100, 130); },
        [](CSessionData& s) { s.PanByPixels(kPlot.left, kPlot.right, 300, 100); },
        [](CSessionData& s) { s.GoEnd(); },
        [](CSessionData& s) { s.PageLeft(); },
        [](CSessionData& s) { s.ZoomByWheel(-360); },
        [](CSessionData& s) { s.ZoomOut(); },
        [](CSessionData& s) { s.ShiftChannelsByWheel(120); },
        [](CSessionData& s) { s.ScaleChannelsByWheel(-120); },
        [](CSessionData& s) { s.DragAllChannelsKSeek(kPlot.top, kPlot.bottom, 100, 150); },
        [](CSessionData& s) { s.DragActiveChannelKSeek(kPlot.top, kPlot.bottom, 190, 20); },
    };
    for (const Step step : steps) {
        step(session);
        ShowRange(session, numbers, turn++);
    }
}

} // namespace fuzz
