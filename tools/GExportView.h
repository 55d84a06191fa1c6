#pragma once

// The picture of "Экспорт данных сессии в графический файл": the open session drawn at the picture's fixed
// size, 1024 x 768, in the print colours, with rulers and grid whose value scale steps in whole units, over
// the whole recording (mode 0) or over the visible range (mode 1). Every paint draws the picture afresh,
// keeps its pixels for the save and shows it stretched over the window inside a sunken double frame. The
// session is the dialog's; the window never owns it.

#include "platform/ui/Wnd.h"
#include "session/export/PictureExportThread.h"

#include <QImage>
#include <QWidget>

#include <vector>

class CDC;
class CSessionData;

class CGExportView : public QWidget, public CWnd {
public:
    static constexpr int kWholeSession = 0;
    static constexpr int kVisibleRange = 1;

    CGExportView();
    ~CGExportView() override;

    // Each repaints at once.
    void SetSession(CSessionData* session);
    void SetRangeMode(int mode);

    // The picture of the last paint: kPictureWidth x kPictureHeight colours, the top row first.
    const std::vector<COLORREF>& GetPixels() const { return m_pixels; }

    // Draws the picture of session at its full size onto dc; a null session gives the empty background.
    static void DrawPicture(CDC* dc, const CSessionData* session, int rangeMode);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Draws the picture into the image and reads its pixels back.
    void RenderPicture();

    CSessionData* m_session = nullptr;
    int m_rangeMode = kWholeSession;
    QImage m_image;
    std::vector<COLORREF> m_pixels;
};
