/* The floor for the start-up benchmark under Wine: the least a Win32 program does to show a
 * window like the panel. It registers a class, makes a 172 x 434 popup window (no border,
 * no title bar) at a set place, shows it, and paints it with the strip's purple on
 * WM_PAINT, which startup_probe waits for on the screen as it does for the panel's strip.
 * Then it runs its message loop until it is stopped. With "text" it also draws a line of
 * text in the panel's font: the first font a Wine process makes loads Wine's whole font
 * list, which a program with any text pays for and a bare window does not.
 *   bare_window_win32.exe [text]   (its window is titled "Bare Win32 window") */

#include <string.h>
#include <windows.h>

static BOOL drawText;

static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                        LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH purple = CreateSolidBrush(RGB(0x66, 0x33, 0x99));
        FillRect(dc, &paint.rcPaint, purple);
        DeleteObject(purple);
        if (drawText) {
            HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Sans Serif");
            HGDIOBJ previous = SelectObject(dc, font);
            SetBkMode(dc, TRANSPARENT);
            TextOutW(dc, 40, 8, L"Huevista", 8);
            SelectObject(dc, previous);
            DeleteObject(font);
        }
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)previous;
    drawText = commandLine != NULL && strstr(commandLine, "text") != NULL;
    WNDCLASSW windowClass = {0};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(NULL, MAKEINTRESOURCEW(32512)); /* IDC_ARROW */
    windowClass.lpszClassName = L"BareWin32Window";
    if (!RegisterClassW(&windowClass)) return 1;

    const int width = 172, height = 434;
    const int x = GetSystemMetrics(SM_CXSCREEN) - width - 60;
    const int y = GetSystemMetrics(SM_CYSCREEN) - height - 60;
    HWND window = CreateWindowExW(WS_EX_TOPMOST, L"BareWin32Window", L"Bare Win32 window",
                                  WS_POPUP, x, y, width, height, NULL, NULL, instance, NULL);
    if (!window) return 1;
    ShowWindow(window, show == SW_HIDE ? SW_SHOWNORMAL : show);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
