// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Windows colour dialog (comdlg32), which Windows draws in the user's own language.

#include "colordialog.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>

#include <array>

#include <windows.h>

#include <commdlg.h>

namespace colorpicker {

namespace {

// The dialog while it is open.
HWND s_dialog = nullptr;

// When the dialog opens, it is kept for the keys typed ahead.
UINT_PTR CALLBACK onDialogMessage(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG)
        s_dialog = dialog;
    return 0; // the dialog's own processing follows
}

// Keys typed right after the dialog was asked for (an Esc hard on the Enter that opened it) may
// reach the program's window that had the focus before the dialog took it, which the dialog
// blocks. While the dialog is open, its own two keys are taken there and handed to it: Esc
// cancels it and Enter confirms it, as they do once the dialog has the keyboard.
class KeysTypedAhead : public QAbstractNativeEventFilter {
public:
    KeysTypedAhead() { QCoreApplication::instance()->installNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG" || !s_dialog)
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_KEYDOWN || msg->hwnd == s_dialog || IsChild(s_dialog, msg->hwnd))
            return false;
        if (msg->wParam != VK_ESCAPE && msg->wParam != VK_RETURN)
            return false;
        PostMessageW(s_dialog, WM_COMMAND, MAKEWPARAM(msg->wParam == VK_ESCAPE ? IDCANCEL : IDOK, BN_CLICKED), 0);
        return true;
    }
};

} // namespace

std::optional<kit::ColorValue> askColor(QWidget *parent, std::optional<kit::ColorValue> initial)
{
    // The dialog's custom colours, kept for the run: all white at the start.
    static std::array<COLORREF, 16> customColors = [] {
        std::array<COLORREF, 16> white;
        white.fill(RGB(255, 255, 255));
        return white;
    }();

    // The system's dialog disables its owner only; Qt blocks input to all of the program's
    // windows (the palette too) while a modal window of its own is shown. A window that is
    // never put on screen stands in for the dialog, as Qt does for its own native dialogs.
    QWidget modalStandIn(nullptr, Qt::Dialog);
    modalStandIn.setAttribute(Qt::WA_DontShowOnScreen);
    modalStandIn.setWindowModality(Qt::ApplicationModal);
    modalStandIn.show();
    const KeysTypedAhead keysTypedAhead;

    CHOOSECOLORW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = parent ? reinterpret_cast<HWND>(parent->window()->winId()) : nullptr;
    request.lpCustColors = customColors.data();
    request.Flags = CC_ANYCOLOR | CC_ENABLEHOOK;
    request.lpfnHook = onDialogMessage;
    // A colour value and a COLORREF share their layout: red in the lowest byte.
    if (initial) {
        request.rgbResult = COLORREF(*initial & 0x00FFFFFF);
        request.Flags |= CC_RGBINIT;
    }
    const bool confirmed = ChooseColorW(&request);
    s_dialog = nullptr;
    modalStandIn.hide();
    if (!confirmed)
        return std::nullopt;
    return kit::ColorValue(request.rgbResult & 0x00FFFFFF);
}

bool usesQtColorDialog() { return false; }

// A window menu (WS_SYSMENU), which a window without a caption never shows, changes nothing on
// Windows. Wine needs it: it maps a borderless window shown without activation and without a
// caption, a thick frame or a window menu as an override-redirect X window, which the window
// manager does not stack and which lies above every window it manages, the dialog included; Wine
// can raise such an X window but never lowers it, so no z-order of Windows' puts it below the
// dialog. With a window menu, Wine hands the window to the window manager, which stacks the
// dialog, shown after it, above it.
Qt::WindowFlags flagsBeneathDialog()
{
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowSystemMenuHint;
}

} // namespace colorpicker
