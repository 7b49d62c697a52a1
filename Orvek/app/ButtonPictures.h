#pragma once
// The small pictures on the screens' picture buttons. The build draws each one at its
// final pixel size (orvek-mkskin) into a PNG file of its own in "<install>Skins", beside
// the skin archives; the screens load them from there (LoadSkinButtonPicture).
//
// This header has no dependency beyond the language so that the skin drawing tool can
// share the names.

// The draw details screen's arrows to the previous and next round (18x24 and 36x48).
inline constexpr char16_t kDetailsPrevQvgaPicture[] = u"details_prev_qvga.png";
inline constexpr char16_t kDetailsPrevVgaPicture[] = u"details_prev_vga.png";
inline constexpr char16_t kDetailsNextQvgaPicture[] = u"details_next_qvga.png";
inline constexpr char16_t kDetailsNextVgaPicture[] = u"details_next_vga.png";

// The saved-numbers manager's month buttons: previous month, today, next month
// (20x20 and 40x40).
inline constexpr char16_t kManagerPrevQvgaPicture[] = u"manager_prev_qvga.png";
inline constexpr char16_t kManagerPrevVgaPicture[] = u"manager_prev_vga.png";
inline constexpr char16_t kManagerTodayQvgaPicture[] = u"manager_today_qvga.png";
inline constexpr char16_t kManagerTodayVgaPicture[] = u"manager_today_vga.png";
inline constexpr char16_t kManagerNextQvgaPicture[] = u"manager_next_qvga.png";
inline constexpr char16_t kManagerNextVgaPicture[] = u"manager_next_vga.png";
