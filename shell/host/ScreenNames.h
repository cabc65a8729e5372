/*
 * Holds the reported screen names as constants, and a table that pairs each one with its class
 * name. A screen can pass its constant straight to GoogleAnalytics::sendScreen, while code that
 * has only a class name can search kAll. The two lists are kept by hand, so a new screen needs
 * both a constant and a table entry.
 */
#pragma once
// The analytics screen name of every screen, popup and overlay that reports one: the game's
// title, a colon and the class name. The blanks before the colon differ from class to class
// and are part of each name.

namespace ScreenName {
// Two blanks before the colon here, one in the next name. sendScreen journals the text as it
// stands, so evening them out would change what is reported.
inline constexpr char MainScreen[] = "Pelvaro  : MainScreen";
inline constexpr char LevelScreen[] = "Pelvaro : LevelScreen";
inline constexpr char StoryPopup[] = "Pelvaro : StoryPopup";
inline constexpr char SettingButton[] = "Pelvaro : SettingButton";
inline constexpr char Vehicals[] = "Pelvaro : Vehicals";
inline constexpr char WellDonePopup[] = "Pelvaro : WellDonePopup";
inline constexpr char WriteAReview[] = "Pelvaro : WriteAReview";
inline constexpr char Phase1[] = "Pelvaro  : Phase1";
inline constexpr char Phase_1_TexiView[] = "Pelvaro  : Phase_1_TexiView";
inline constexpr char Phase_2_Boarding_Counter_View[] = "Pelvaro  : Phase_2_Boarding_Counter_View";
inline constexpr char Phase2[] = "Pelvaro  : Phase2";
inline constexpr char Phase6_Waiting_Room_View[] = "Pelvaro : Phase6_Waiting_Room_View";
inline constexpr char Phase3[] = "Pelvaro : Phase3";
inline constexpr char Phase_10_Luggage_Collection[] = "Pelvaro : Phase_10_Luggage_Collection";
inline constexpr char Phase5_LevelSelection[] = "Pelvaro  : Phase5_LevelSelection";
inline constexpr char Phase5_TrolyParking[] = "Pelvaro  : Phase5_TrolyParking";
inline constexpr char Phase5[] = "Pelvaro : Phase5";
inline constexpr char P789_Go_To_Plane[] = "Pelvaro : P789_Go_To_Plane";
inline constexpr char Phase4[] = "Pelvaro : Phase4";
// The spelling insdie stands in the constant, in its text and in the kAll key; a change to one
// alone would break the match between them.
inline constexpr char Phase11_plane_insdie_view[] = "Pelvaro : Phase11_plane_insdie_view";
inline constexpr char P14_Take_Off_Bus[] = "Pelvaro : P14_Take_Off_Bus";
inline constexpr char P15_Back_to_Bus[] = "Pelvaro : P15_Back_to_Bus";
inline constexpr char phase16_entry_luggage[] = "Pelvaro : phase16_entry_luggage";
inline constexpr char Phase6[] = "Pelvaro  : Phase6";

// Both pointers refer to static storage, so an entry can be copied freely and owns nothing. Look
// up className by content, not by pointer, and compare the whole string: "Phase1" is also the
// start of "Phase11_plane_insdie_view".
struct Entry {
    const char* className;
    const char* name;
};

// Every name above, by the class that reports it.
inline constexpr Entry kAll[] = {
    {"MainScreen", MainScreen},
    {"LevelScreen", LevelScreen},
    {"StoryPopup", StoryPopup},
    {"SettingButton", SettingButton},
    {"Vehicals", Vehicals},
    {"WellDonePopup", WellDonePopup},
    {"WriteAReview", WriteAReview},
    {"Phase1", Phase1},
    {"Phase_1_TexiView", Phase_1_TexiView},
    {"Phase_2_Boarding_Counter_View", Phase_2_Boarding_Counter_View},
    {"Phase2", Phase2},
    {"Phase6_Waiting_Room_View", Phase6_Waiting_Room_View},
    {"Phase3", Phase3},
    {"Phase_10_Luggage_Collection", Phase_10_Luggage_Collection},
    {"Phase5_LevelSelection", Phase5_LevelSelection},
    {"Phase5_TrolyParking", Phase5_TrolyParking},
    {"Phase5", Phase5},
    {"P789_Go_To_Plane", P789_Go_To_Plane},
    {"Phase4", Phase4},
    {"Phase11_plane_insdie_view", Phase11_plane_insdie_view},
    {"P14_Take_Off_Bus", P14_Take_Off_Bus},
    {"P15_Back_to_Bus", P15_Back_to_Bus},
    {"phase16_entry_luggage", phase16_entry_luggage},
    {"Phase6", Phase6},
};
}  // namespace ScreenName
