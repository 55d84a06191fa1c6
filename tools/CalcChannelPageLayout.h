#pragma once

// What each type page of a calculated channel shows: its template, its operand channel combos and its
// numbers, each with the control ids, the document field it edits and its tool tip. A number also converts
// between the field as stored and the value its edit shows (a period in microseconds shown in milliseconds or
// as a frequency in Hz).

#include <span>

class CTavikDoc;

// A combo box listing the session's analog channels; its selected index is the channel number of the field.
struct CalcPageChannelField {
    int ComboId;
    int (CTavikDoc::*Get)(int index) const;
    void (CTavikDoc::*Set)(int index, int value);
    const char* ToolTip;
};

// An edit and its spin button, stepped by one unit of its last decimal.
struct CalcPageNumberField {
    int EditId;
    int SpinId;
    // The field of the slot as the edit shows it.
    double (*Show)(const CTavikDoc& document, int index);
    // The edit's value stored in the field of the slot.
    void (*Store)(CTavikDoc& document, int index, double value);
    const char* ToolTip;
    unsigned Decimals = 2;
    double Step = 0.01;
};

struct CalcPageLayout {
    int TemplateId;
    std::span<const CalcPageChannelField> Channels;
    std::span<const CalcPageNumberField> Numbers;
};

// The page of a type code: 0 .. 12 their own, any other code the empty page of an unknown type.
const CalcPageLayout& CalcPageLayoutOf(int type);

// A period in microseconds shown in milliseconds, and back: the milliseconds of the edit hold at most two
// decimals, so the period they give is whole up to the error of the decimal's binary form.
double PeriodToMilliseconds(int period);
int MillisecondsToPeriod(double milliseconds);
// A filter's period in microseconds shown as its frequency in Hz, and back; a period or a frequency that is
// not above 0 gives 0.
double PeriodToFrequency(int period);
int FrequencyToPeriod(double frequency);
