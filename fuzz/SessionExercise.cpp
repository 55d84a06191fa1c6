#include "fuzz/SessionExercise.h"

#include "session/SessionData.h"
#include "tests/support/CountingDC.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace fuzz {

namespace {

// The plot of the main graph in pixels.
constexpr int kLeft = 0;
constexpr int kTop = 0;
constexpr int kRight = 400;
constexpr int kBottom = 200;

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

// Draws and hit-tests every curve over the visible range, and reads each channel's extremes over it, as the
// main graph and the tool windows do after each change of the range. The drawing options take turns from one
// range to the next (odd: as printed, hidden curves left out, in percent and centred).
void ShowRange(CSessionData& session, const std::vector<int>& numbers, int turn) {
    testsupport::CountingDC dc;
    const BOOL screen = turn % 2 == 0 ? TRUE : FALSE;
    session.DrawAllChannels(&dc, kLeft, kTop, kRight, kBottom, screen, screen, !screen, screen, !screen);
    for (const int number : numbers) {
        double min = 0;
        double max = 0;
        g_sink = g_sink + session.GetChannelMinMax(number, &min, &max);
        g_sink =
            g_sink + session.HitTestChannel(kRight / 2, kBottom / 2, kLeft, kTop, kRight, kBottom, number,
                                            session.GetViewStart(), session.GetViewEnd(), TRUE, TRUE, FALSE);
    }
    g_sink = g_sink + dc.Checksum();
}

} // namespace

void ExerciseSession(CSessionData& session) {
    const std::vector<int> numbers = ChannelNumbers(session);
    ReadChannels(session, numbers);
    for (const int number : numbers)
        session.SetActiveChannel(number);

    testsupport::CountingDC whole;
    session.DrawWholeSession(&whole, kLeft, kTop, kRight, kBottom, TRUE, TRUE, FALSE, TRUE, FALSE);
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
        [](CSessionData& s) { s.ZoomToPixels(kLeft, kRight, 100, 130); },
        [](CSessionData& s) { s.PanByPixels(kLeft, kRight, 300, 100); },
        [](CSessionData& s) { s.GoEnd(); },
        [](CSessionData& s) { s.PageLeft(); },
        [](CSessionData& s) { s.ZoomByWheel(-360); },
        [](CSessionData& s) { s.ZoomOut(); },
        [](CSessionData& s) { s.ShiftChannelsByWheel(120); },
        [](CSessionData& s) { s.ScaleChannelsByWheel(-120); },
        [](CSessionData& s) { s.DragAllChannelsKSeek(kTop, kBottom, 100, 150); },
        [](CSessionData& s) { s.DragActiveChannelKSeek(kTop, kBottom, 300, 20); },
    };
    for (const Step step : steps) {
        step(session);
        ShowRange(session, numbers, turn++);
    }
}

} // namespace fuzz
