package org.pelvaro.host;

/** The ad activity. */
public final class ZyvActivity {
    private ZyvActivity() {}

    public static void showInterstitialAd() {
        Calls.record("ZyvActivity.showInterstitialAd");
    }
}
