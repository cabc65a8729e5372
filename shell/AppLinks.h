#pragma once
// The web pages the game opens. The addresses are ours; keeping them here keeps them out of the
// scenes, so changing one never touches a scene.

namespace AppLinks {

// The title menu's "Privacy Policy" label.
inline constexpr char kPrivacyPolicy[] = "https://pelvaro.example/privacy";
// The review screen's button: the game's page in the app store.
inline constexpr char kStorePage[] = "https://pelvaro.example/store";

}  // namespace AppLinks
