#pragma once
// The QR commands: "Generate QR Code..." shows the selected URL as a QR code
// to save or copy; "Import URL from QR Image..." files the address a QR code
// in a picture file holds.
#include <windows.h>

#include <string>

// The QR code of the URL in the QR dialog; nothing for an empty URL.
void GenerateQrCode(HWND owner, const std::wstring& url);

// Asks for a picture file, then ImportQrImageFile.
void ImportQrImage(HWND owner);
// Reads the QR code of the picture file and files its text.
void ImportQrImageFile(HWND owner, const std::wstring& path);

// Files a text decoded from a QR code, after asking when it does not look
// like an address; says so when it is filed already.
void AddUrlFromQrText(HWND owner, const std::wstring& text);
