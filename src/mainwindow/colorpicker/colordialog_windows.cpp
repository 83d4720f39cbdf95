// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Windows colour dialog (comdlg32), which Windows draws in the user's own language.

#include "colordialog.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QShortcut>
#include <QWidget>

#include <array>
#include <utility>

#include <windows.h>

#include <commdlg.h>

namespace colorpicker {

namespace {

// The dialog while it is open.
HWND s_dialog = nullptr;
// The button (IDOK or IDCANCEL) of a key typed before the dialog existed, or 0.
WORD s_typedAhead = 0;

// Presses one of the dialog's buttons, as soon as the dialog exists.
void pressDialogButton(WORD button)
{
    if (s_dialog)
        PostMessageW(s_dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    else
        s_typedAhead = button;
}

// When the dialog opens, it is kept for the keys typed ahead, and a button pressed before it
// existed is pressed now.
UINT_PTR CALLBACK onDialogMessage(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        s_dialog = dialog;
        if (s_typedAhead)
            pressDialogButton(std::exchange(s_typedAhead, 0));
    }
    return 0; // the dialog's own processing follows
}

// Keys that Qt reads from the program's queue while the dialog opens or is open, meant for it but
// sent to the program's window that had the focus, which the stand-in blocks: Esc and Enter are
// taken there and press the dialog's Cancel and OK, as they do once the dialog has the keyboard.
class KeysTypedAhead : public QAbstractNativeEventFilter {
public:
    KeysTypedAhead() { QCoreApplication::instance()->installNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_KEYDOWN || (s_dialog && (msg->hwnd == s_dialog || IsChild(s_dialog, msg->hwnd))))
            return false;
        if (msg->wParam != VK_ESCAPE && msg->wParam != VK_RETURN)
            return false;
        pressDialogButton(msg->wParam == VK_ESCAPE ? IDCANCEL : IDOK);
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
    // Qt takes every message waiting in the program's queue before it delivers any of them, so a
    // key typed right after the Enter that opened the dialog is already Qt's, queued behind that
    // Enter, and the dialog's own loop never sees it: Qt would deliver it once the dialog is over.
    // Delivered now, to the window that had the focus, which the stand-in blocks, Qt drops it
    // after looking it up among the application's shortcuts; Esc and Enter are such shortcuts of
    // the stand-in's, which press the dialog's buttons once it exists. Keys that Qt reads from
    // now on are handed over before they become Qt's (KeysTypedAhead).
    const auto typedAhead = [&modalStandIn](QKeySequence key, WORD button) {
        auto *shortcut = new QShortcut(key, &modalStandIn, [button] { pressDialogButton(button); }, Qt::ApplicationShortcut);
        shortcut->setAutoRepeat(false);
    };
    typedAhead(QKeySequence(Qt::Key_Escape), IDCANCEL);
    typedAhead(QKeySequence(Qt::Key_Return), IDOK);
    typedAhead(QKeySequence(Qt::Key_Enter), IDOK);
    QCoreApplication::processEvents();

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
    s_typedAhead = 0;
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
