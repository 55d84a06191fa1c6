#pragma once

// "Значения аналоговых каналов" (template 408): every analog channel of the session with its name, units,
// colour and its value at the sample under the cursor.

#include "controls/KorvACVListCtrl.h"
#include "shell/ChannelValueWindow.h"

class CTavikAChannelValueDialog : public ChannelValueWindow {
public:
    explicit CTavikAChannelValueDialog(CWnd* parent = nullptr);

    const CKorvACVListCtrl& ValueList() const { return m_list; }

protected:
    CKorvListCtrl& List() override { return m_list; }
    void InitListColumns() override { m_list.InitColumns(); }
    int ChannelCount(const CTavikDoc& document) const override;
    void AddChannelRow(const CTavikDoc& document, int channel, double sample) override;
    void UpdateChannelRow(const CTavikDoc& document, int row, int channel, double sample) override;

private:
    CKorvACVListCtrl m_list;
};
