#pragma once

// The program's private window messages, numbered from WM_USER on, all in one table so that no two share a
// number: a message that reaches a window other than the one it was meant for (a worker's dialog forwarding
// to its owner, a test's receiver standing in for several windows) is then never taken for one of that
// window's own. Every name's number is looked up in the table when the program compiles, and the table is
// checked there for numbers and names given twice.
//
// Not listed: the messages registered by name at start-up (numbered from 0xC000 on by the registry, never
// clashing with these), and the numbers the framework's own controls use among themselves (the colour
// popup's to its button, the notifications a control reflects to itself), which are the framework's contract
// rather than the program's and reach only those controls.

#include "platform/core/Types.h"

#include <cstddef>
#include <string_view>

namespace private_messages {

struct Entry {
    std::string_view Name;
    UINT Number;
};

inline constexpr Entry kTable[] = {
    // What a worker sends its dialog, whatever the job.
    {"UM_PROGRESS_RANGE", WM_USER + 101},
    {"UM_PROGRESS_POS", WM_USER + 102},
    {"UM_STATUS_TEXT", WM_USER + 103},
    {"UM_EXPORT_DONE", WM_USER + 106},
    {"UM_FILE_STATUS_TEXT", WM_USER + 111},
    // The card file writer to the card format dialog.
    {"UM_FORMAT_DONE", WM_USER + 104},
    // The conversion to its dialog.
    {"UM_TOTAL_PROGRESS_RANGE", WM_USER + 107},
    {"UM_TOTAL_PROGRESS_POS", WM_USER + 108},
    {"UM_CONVERT_LOAD_PROFILE", WM_USER + 121},
    {"UM_CONVERT_RELEASE_OUTPUT", WM_USER + 122},
    {"UM_CONVERT_SESSION_UNWRITTEN", WM_USER + 123},
    {"UM_CONVERT_DONE", WM_USER + 141},
    // The survey of a data file to the conversion dialog.
    {"UM_INDEX_DONE", WM_USER + 131},
    // The calculated channels' workers to their dialog and sheet.
    {"UM_CALC_SESSION_DONE", WM_USER + 151},
    {"UM_CALC_PREVIEW_BUILT", WM_USER + 152},
    // The document, the views, the keyboard handler, the bars and the tool windows to the main frame.
    {"UM_SET_MOUSE_MODE", WM_USER + 501},
    {"UM_SESSION_ATTACHED", WM_USER + 701},
    {"UM_CHANNELS_CHANGED", WM_USER + 702},
    {"UM_CURSOR_POSITION", WM_USER + 703},
    {"UM_TB_FILE_CONVERT", WM_USER + 901},
    {"UM_TB_FILE_QUICK_CONVERT", WM_USER + 902},
    {"UM_TB_FILE_OPEN", WM_USER + 903},
    {"UM_TB_FILE_SAVE", WM_USER + 904},
    {"UM_TB_FORMAT_CARD", WM_USER + 905},
    {"UM_TB_SESSION_INFO", WM_USER + 906},
    {"UM_TB_CENTER_ACTIVE_CHANNEL", WM_USER + 907},
    {"UM_TB_CENTER_ALL_CHANNELS", WM_USER + 908},
    {"UM_TB_AUTOSCALE", WM_USER + 909},
    {"UM_TB_CHANNEL_PROPERTIES", WM_USER + 910},
    {"UM_TB_PROFILES", WM_USER + 911},
    {"UM_TB_MODULES", WM_USER + 912},
    {"UM_TB_USER_SETTINGS", WM_USER + 913},
    {"UM_TB_CALC_CHANNELS", WM_USER + 914},
    {"UM_CONTEXT_HELP", WM_USER + 1101},
    {"UM_SET_VALUE_RULER_MODE", WM_USER + 1301},
    {"UM_SHOW_ANALOG_CHANNELS", WM_USER + 1302},
    {"UM_SHOW_DIGITAL_CHANNELS", WM_USER + 1303},
    {"UM_SET_ACTIVE_CHANNEL", WM_USER + 1501},
    {"UM_SET_LINE_WIDTH", WM_USER + 1502},
    {"UM_SET_LINE_STYLE", WM_USER + 1503},
    {"UM_SET_CHANNEL_COLOR", WM_USER + 1504},
    {"UM_SET_CHANNEL_SCALE", WM_USER + 1505},
    {"UM_SET_CHANNEL_POSITION", WM_USER + 1506},
    {"UM_SET_CHANNEL_VISIBLE", WM_USER + 1507},
    {"UM_SET_CHANNEL_NOMINAL", WM_USER + 1508},
    {"UM_STATUSBAR_TEXT", WM_USER + 1701},
    {"UM_STATUSBAR_PROGRESS_RANGE", WM_USER + 1702},
    {"UM_STATUSBAR_PROGRESS_POS", WM_USER + 1703},
    {"UM_STATUSBAR_MOUSE_MODE", WM_USER + 1704},
    {"UM_STATUSBAR_SHOW_MEASURE", WM_USER + 1705},
    {"UM_STATUSBAR_CLEAR_MEASURE", WM_USER + 1706},
    {"UM_GO_HOME", WM_USER + 1911},
    {"UM_PAGE_LEFT", WM_USER + 1912},
    {"UM_PAGE_RIGHT", WM_USER + 1913},
    {"UM_GO_END", WM_USER + 1914},
    {"UM_SCROLL_BACK", WM_USER + 1915},
    {"UM_SCROLL_FORWARD", WM_USER + 1916},
    {"UM_PREV_LABEL", WM_USER + 2101},
    {"UM_NEXT_LABEL", WM_USER + 2102},
    {"UM_UPDATE_TITLE", WM_USER + 2301},
    // The document to itself.
    {"kSessionFileCutMessage", WM_USER + 2501},
};

// The number the table gives name; a name missing from the table does not compile.
consteval UINT Number(std::string_view name) {
    for (const Entry& entry : kTable)
        if (entry.Name == name)
            return entry.Number;
    throw "a private message missing from the table";
}

consteval bool NoneGivenTwice() {
    constexpr std::size_t count = std::size(kTable);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (kTable[i].Number == kTable[j].Number || kTable[i].Name == kTable[j].Name)
                return false;
    return true;
}
static_assert(NoneGivenTwice(), "two private messages share a number or a name");

} // namespace private_messages

// What a worker sends its dialog, whatever the job: the dialog shows them in its bars and status line. Every
// one is sent synchronously and answered 0.

// wParam the upper end of the bar of the item in hand (the lower end is 0), lParam 0.
inline constexpr UINT UM_PROGRESS_RANGE = private_messages::Number("UM_PROGRESS_RANGE");
// wParam the position of the bar of the item in hand.
inline constexpr UINT UM_PROGRESS_POS = private_messages::Number("UM_PROGRESS_POS");
// lParam a const char* (UTF-8) valid during the call, wParam 0: a line for the dialog's status line or log
// (null: nothing to show).
inline constexpr UINT UM_STATUS_TEXT = private_messages::Number("UM_STATUS_TEXT");
// wParam the job's result code, lParam 0: an export worker has ended (it is still returning while this is
// handled).
inline constexpr UINT UM_EXPORT_DONE = private_messages::Number("UM_EXPORT_DONE");
// The status line text; lParam is a const char* (UTF-8) valid during the call, wParam 0.
inline constexpr UINT UM_FILE_STATUS_TEXT = private_messages::Number("UM_FILE_STATUS_TEXT");

// The card file writer to the card format dialog, besides its bar's range and position; UM_STATUS_TEXT
// carries a line for the dialog's log. lParam one of the FormatResult codes, wParam 0: the writer has ended
// and closed the file.
inline constexpr UINT UM_FORMAT_DONE = private_messages::Number("UM_FORMAT_DONE");

// The conversion to its dialog (card/SessionConversion.h), every one sent synchronously.

// wParam the number of sessions listed: the range of the overall bar, sent once at the start.
inline constexpr UINT UM_TOTAL_PROGRESS_RANGE = private_messages::Number("UM_TOTAL_PROGRESS_RANGE");
// wParam the list index of the session in hand.
inline constexpr UINT UM_TOTAL_PROGRESS_POS = private_messages::Number("UM_TOTAL_PROGRESS_POS");
// wParam a profile id, lParam a ProfileRecord* that the worker owns: the dialog loads the profile into the
// record on the GUI thread, where the database lives, and answers nonzero; it answers 0 when it cannot, and
// at once for profile id 0. The session is then converted from its channel descriptors.
inline constexpr UINT UM_CONVERT_LOAD_PROFILE = private_messages::Number("UM_CONVERT_LOAD_PROFILE");
// lParam a const std::vector<std::string>* naming the files a session's new files are about to replace, sent
// once the new files are whole (the user having allowed writing over those that exist): the dialog closes the
// session the viewer shows when it is held through one of them, so that the worker can replace them. The
// answer is not used.
inline constexpr UINT UM_CONVERT_RELEASE_OUTPUT = private_messages::Number("UM_CONVERT_RELEASE_OUTPUT");
// wParam the list index of a selected session that the run leaves without its files (a faulty header, a No
// to a question, files that do not open) and goes on: the dialog names such sessions when the run ends.
inline constexpr UINT UM_CONVERT_SESSION_UNWRITTEN = private_messages::Number("UM_CONVERT_SESSION_UNWRITTEN");
// lParam a ConvertResult, wParam the number of missing blocks filled (for kConvertDone and for a stop by the
// button, else 0): the worker has ended; the dialog's buffers are its own again.
inline constexpr UINT UM_CONVERT_DONE = private_messages::Number("UM_CONVERT_DONE");

// The survey of a data file to the conversion dialog (card/DataFileSurvey.h): the survey has ended; lParam is
// one of the IndexResult codes, wParam 0. The dialog reads the buffers only after this message.
inline constexpr UINT UM_INDEX_DONE = private_messages::Number("UM_INDEX_DONE");

// wParam a CalcSessionResult, lParam 0: the calculated-session writer has ended (it is still returning while
// this is handled).
inline constexpr UINT UM_CALC_SESSION_DONE = private_messages::Number("UM_CALC_SESSION_DONE");
// wParam the generation of the build, lParam 0: a build of a calculated channel's preview has ended and its
// cache is waiting (tools/CalcPreviewBuild.h).
inline constexpr UINT UM_CALC_PREVIEW_BUILT = private_messages::Number("UM_CALC_PREVIEW_BUILT");

// The private messages through which the document, the views, the keyboard handler, the bars and the tool
// windows tell the main frame what happened. All are sent synchronously to the main window on the GUI thread
// and answered 0; a pointer in wParam or lParam is valid only during the call.

// wParam: the mouse mode.
inline constexpr UINT UM_SET_MOUSE_MODE = private_messages::Number("UM_SET_MOUSE_MODE");
// lParam: the document.
inline constexpr UINT UM_SESSION_ATTACHED = private_messages::Number("UM_SESSION_ATTACHED");
inline constexpr UINT UM_CHANNELS_CHANGED = private_messages::Number("UM_CHANNELS_CHANGED");
// lParam: the sample index under the cursor, 64-bit (a long session has more than 2^31 samples).
inline constexpr UINT UM_CURSOR_POSITION = private_messages::Number("UM_CURSOR_POSITION");

// Tool bar 1, one per button: the frame sends itself the matching menu command.
inline constexpr UINT UM_TB_FILE_CONVERT = private_messages::Number("UM_TB_FILE_CONVERT");
inline constexpr UINT UM_TB_FILE_QUICK_CONVERT = private_messages::Number("UM_TB_FILE_QUICK_CONVERT");
inline constexpr UINT UM_TB_FILE_OPEN = private_messages::Number("UM_TB_FILE_OPEN");
inline constexpr UINT UM_TB_FILE_SAVE = private_messages::Number("UM_TB_FILE_SAVE");
inline constexpr UINT UM_TB_FORMAT_CARD = private_messages::Number("UM_TB_FORMAT_CARD");
inline constexpr UINT UM_TB_SESSION_INFO = private_messages::Number("UM_TB_SESSION_INFO");
inline constexpr UINT UM_TB_CENTER_ACTIVE_CHANNEL = private_messages::Number("UM_TB_CENTER_ACTIVE_CHANNEL");
inline constexpr UINT UM_TB_CENTER_ALL_CHANNELS = private_messages::Number("UM_TB_CENTER_ALL_CHANNELS");
inline constexpr UINT UM_TB_AUTOSCALE = private_messages::Number("UM_TB_AUTOSCALE");
inline constexpr UINT UM_TB_CHANNEL_PROPERTIES = private_messages::Number("UM_TB_CHANNEL_PROPERTIES");
inline constexpr UINT UM_TB_PROFILES = private_messages::Number("UM_TB_PROFILES");
inline constexpr UINT UM_TB_MODULES = private_messages::Number("UM_TB_MODULES");
inline constexpr UINT UM_TB_USER_SETTINGS = private_messages::Number("UM_TB_USER_SETTINGS");
inline constexpr UINT UM_TB_CALC_CHANNELS = private_messages::Number("UM_TB_CALC_CHANNELS");

inline constexpr UINT UM_CONTEXT_HELP = private_messages::Number("UM_CONTEXT_HELP");

// Tool bar 2. wParam: the button state, or the visible flag.
inline constexpr UINT UM_SET_VALUE_RULER_MODE = private_messages::Number("UM_SET_VALUE_RULER_MODE");
inline constexpr UINT UM_SHOW_ANALOG_CHANNELS = private_messages::Number("UM_SHOW_ANALOG_CHANNELS");
inline constexpr UINT UM_SHOW_DIGITAL_CHANNELS = private_messages::Number("UM_SHOW_DIGITAL_CHANNELS");

// The active channel, from the tool windows and tool bar 3. Pointers (to an int channel number, or to a
// double) are ignored when null.
// wParam: int*
inline constexpr UINT UM_SET_ACTIVE_CHANNEL = private_messages::Number("UM_SET_ACTIVE_CHANNEL");
// wParam: width
inline constexpr UINT UM_SET_LINE_WIDTH = private_messages::Number("UM_SET_LINE_WIDTH");
// wParam: pen style
inline constexpr UINT UM_SET_LINE_STYLE = private_messages::Number("UM_SET_LINE_STYLE");
// wParam: COLORREF
inline constexpr UINT UM_SET_CHANNEL_COLOR = private_messages::Number("UM_SET_CHANNEL_COLOR");
// lParam: double* KY
inline constexpr UINT UM_SET_CHANNEL_SCALE = private_messages::Number("UM_SET_CHANNEL_SCALE");
// lParam: double* KSeek
inline constexpr UINT UM_SET_CHANNEL_POSITION = private_messages::Number("UM_SET_CHANNEL_POSITION");
// wParam: visible flag
inline constexpr UINT UM_SET_CHANNEL_VISIBLE = private_messages::Number("UM_SET_CHANNEL_VISIBLE");
// lParam: double* nominal
inline constexpr UINT UM_SET_CHANNEL_NOMINAL = private_messages::Number("UM_SET_CHANNEL_NOMINAL");

// The status bar.
// lParam: const char* (UTF-8), copied
inline constexpr UINT UM_STATUSBAR_TEXT = private_messages::Number("UM_STATUSBAR_TEXT");
// wParam: upper bound
inline constexpr UINT UM_STATUSBAR_PROGRESS_RANGE = private_messages::Number("UM_STATUSBAR_PROGRESS_RANGE");
// wParam: position
inline constexpr UINT UM_STATUSBAR_PROGRESS_POS = private_messages::Number("UM_STATUSBAR_PROGRESS_POS");
// wParam: mouse mode 1..5
inline constexpr UINT UM_STATUSBAR_MOUSE_MODE = private_messages::Number("UM_STATUSBAR_MOUSE_MODE");
// lParam: the measured interval in microseconds, 64-bit (more than 36 minutes does not fit 32 bits).
inline constexpr UINT UM_STATUSBAR_SHOW_MEASURE = private_messages::Number("UM_STATUSBAR_SHOW_MEASURE");
inline constexpr UINT UM_STATUSBAR_CLEAR_MEASURE = private_messages::Number("UM_STATUSBAR_CLEAR_MEASURE");

// Navigation from the status bar.
inline constexpr UINT UM_GO_HOME = private_messages::Number("UM_GO_HOME");
inline constexpr UINT UM_PAGE_LEFT = private_messages::Number("UM_PAGE_LEFT");
inline constexpr UINT UM_PAGE_RIGHT = private_messages::Number("UM_PAGE_RIGHT");
inline constexpr UINT UM_GO_END = private_messages::Number("UM_GO_END");
inline constexpr UINT UM_SCROLL_BACK = private_messages::Number("UM_SCROLL_BACK");
inline constexpr UINT UM_SCROLL_FORWARD = private_messages::Number("UM_SCROLL_FORWARD");
inline constexpr UINT UM_PREV_LABEL = private_messages::Number("UM_PREV_LABEL");
inline constexpr UINT UM_NEXT_LABEL = private_messages::Number("UM_NEXT_LABEL");

inline constexpr UINT UM_UPDATE_TITLE = private_messages::Number("UM_UPDATE_TITLE");

// The document's report to itself that one of the open session's files was cut short underneath: posted on
// its own thread, sent from a worker's (session/TavikDoc.h).
inline constexpr UINT kSessionFileCutMessage = private_messages::Number("kSessionFileCutMessage");
