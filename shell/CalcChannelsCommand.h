#pragma once

// "Вычисляемые каналы" from the viewer: the calculated-channel dialog run modally over the open session, and
// the session it wrote opened in its place when the user asked for that.

class CTavikDoc;

// Whether the command may run: a session is open and has analog channels to compute from.
bool CanEditCalcChannels(const CTavikDoc* document);

// Runs the dialog on the document and opens the session it hands back; true when a session was opened.
bool EditCalcChannelsAndOpenSession(CTavikDoc* document);
