// The show/hide hotkey between the settings file, Settings and the hotkey
// control: the modifier bits are translated both ways, and a hotkey read
// from a file edited by hand is only shown and registered when it can be.
#include <windows.h>

#include <commctrl.h>

#include "settings/ShowHideHotkey.h"
#include "settings_ini_support.h"

TEST(ShowHideHotkey, ModifiersTranslateBetweenSettingsAndTheHotkeyControl) {
    struct Case {
        const char* name;
        unsigned modifiers, key;
        BYTE controlModifiers;
    };
    const Case cases[] = {
        {"Control+Shift+G", MOD_CONTROL | MOD_SHIFT, 'G', HOTKEYF_CONTROL | HOTKEYF_SHIFT},
        {"Control+Alt+K", MOD_CONTROL | MOD_ALT, 'K', HOTKEYF_CONTROL | HOTKEYF_ALT},
        {"Alt+F12", MOD_ALT, VK_F12, HOTKEYF_ALT},
        {"Shift+F1", MOD_SHIFT, VK_F1, HOTKEYF_SHIFT},
        {"F9 alone", 0, VK_F9, 0},
        {"all three", MOD_ALT | MOD_CONTROL | MOD_SHIFT, 'Z', HOTKEYF_ALT | HOTKEYF_CONTROL | HOTKEYF_SHIFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WORD value = HotkeyControlValue(c.modifiers, c.key);
        EXPECT_EQ(LOBYTE(value), c.key);
        EXPECT_EQ(HIBYTE(value), c.controlModifiers);
        unsigned modifiers = 99, key = 99;
        HotkeyFromControlValue(value, modifiers, key);
        EXPECT_EQ(modifiers, c.modifiers);
        EXPECT_EQ(key, c.key);
    }
}

TEST(ShowHideHotkey, TheWindowsKeyIsLostAndTheExtendedBitIgnored) {
    EXPECT_EQ(HotkeyControlValue(MOD_WIN | MOD_CONTROL, 'W'), MAKEWORD('W', HOTKEYF_CONTROL));
    unsigned modifiers = 0, key = 0;
    HotkeyFromControlValue(MAKEWORD(VK_RIGHT, HOTKEYF_EXT | HOTKEYF_ALT), modifiers, key);
    EXPECT_EQ(modifiers, static_cast<unsigned>(MOD_ALT));
    EXPECT_EQ(key, static_cast<unsigned>(VK_RIGHT));
    HotkeyFromControlValue(0, modifiers, key);
    EXPECT_EQ(modifiers, 0u);
    EXPECT_EQ(key, 0u);
}

TEST_F(SettingsFileTest, AHotkeyOfKeyZeroOrGarbageIsNeitherShownNorRegistered) {
    struct Case {
        const wchar_t* section;
        unsigned modifiers, key;  // as loaded
        bool usable;
    };
    const Case cases[] = {
        {L"Mod=3\nVK=75\n", 3, 75, true},
        {L"", 6, 71, true},                          // no section: Control+Shift+G
        {L"Mod=6\nVK=0\n", 6, 0, false},             // key 0: no hotkey
        {L"Mod=6\nVK=banana\n", 6, 0, false},        // not a number reads as 0
        {L"Mod=6\nVK=300\n", 6, 300, false},         // no such virtual key
        {L"Mod=6\nVK=-1\n", 6, 0xFFFFFFFFu, false},  // read signed, kept unsigned
        {L"Mod=4096\nVK=71\n", 4096, 71, false},     // a bit no modifier has
        {L"Mod=-5\nVK=71\n", static_cast<unsigned>(-5), 71, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.section)));
        WriteIniText(std::wstring(L"[Hotkey]\n") + c.section);
        g_settings = Settings{};
        LoadSettings();
        EXPECT_EQ(g_settings.hotkeyModifiers, c.modifiers);
        EXPECT_EQ(g_settings.hotkeyKey, c.key);
        EXPECT_EQ(IsUsableHotkey(g_settings.hotkeyModifiers, g_settings.hotkeyKey), c.usable);
        EXPECT_EQ(HotkeyControlValue(g_settings.hotkeyModifiers, g_settings.hotkeyKey) != 0, c.usable);
        // Nothing is registered for a hotkey that is not usable; a usable
        // one is, on a window of this thread, and is let go again.
        HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        const bool registered = RegisterStoredHotkey(window, kShowHideHotkeyId);
        if (registered) UnregisterHotKey(window, kShowHideHotkeyId);
        DestroyWindow(window);
        EXPECT_EQ(registered, c.usable);
    }
}
