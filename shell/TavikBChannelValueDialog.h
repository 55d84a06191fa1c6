#pragma once

// "Значения цифровых каналов" (template 409): every digital channel of the session with its name, colour
// and its value at the sample under the cursor.

#include "controls/KorvBCVListCtrl.h"
#include "shell/ChannelValueWindow.h"

class CTavikBChannelValueDialog : public ChannelValueWindow {
public:
    explicit CTavikBChannelValueDialog(CWnd* parent = nullptr);

    const CKorvBCVListCtrl& ValueList() const { return m_list; }

protected:
    CKorvListCtrl& List() override { return m_list; }
    void InitListColumns() override { m_list.InitColumns(); }
    int ChannelCount(const CTavikDoc& document) const override;
    void AddChannelRow(const CTavikDoc& document, int channel, double sample) override;
    void UpdateChannelRow(const CTavikDoc& document, int row, int channel, double sample) override;

private:
    CKorvBCVListCtrl m_list;
};
