#pragma once

// "Свойства каналов" from the viewer: the channel sheet run over copies of the open session's channel tables,
// which go back into the document only when the user leaves with OK.

class CTavikDoc;
class CWnd;

// Whether the command may run: a session is open.
bool CanEditChannelProperties(const CTavikDoc* document);

// Runs the sheet on the current document's tables; on OK stores them, announces the session to every window
// and repaints the views. True when the tables were stored.
bool EditChannelProperties(CWnd* parent);
