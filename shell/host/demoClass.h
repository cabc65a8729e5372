#pragma once
// The scenes' requests to the host: static operations, each one static method call on a host
// class, or an empty hook where the host service it stood for is not part of this program.

class demoClass {
public:
    // Back on the title menu: the activity takes over from here.
    static void getInstance();
    // Tells the host whether the title menu is on screen.
    static void ZyvPromotion_ShowHomeScreenPopup(bool onMainScreen);
    static void ShowFullScreenAd();
    static void setMultiTouchOn(bool on);
    // A tap on the cross-promotion button; the argument is not passed on.
    static void MoreAppBTNOnClickListener(bool clicked);

    // Empty hooks.
    static void LoadZyvPromotion() {}
    static void Initialize_AdmobBanner() {}
    static void ZyvPromotion_HideMoreButton() {}
    static void ZyvPromotion_ShowMoreButton() {}
    static void My_LanguageCodeIs(int /*languageId*/) {}
    static void Open_Share_Sheet() {}
};
