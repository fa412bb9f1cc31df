#pragma once
// GDI+ started for as long as the object lives; pictures (icons, QR codes)
// are decoded and drawn only inside such a session.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

class GdiplusSession {
   public:
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    }
    ~GdiplusSession() {
        if (token_) Gdiplus::GdiplusShutdown(token_);
    }
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;

   private:
    ULONG_PTR token_ = 0;
};
