package org.pelvaro.host;

/** The main activity's static side, as far as the core calls it. */
public final class AppActivity {
    private AppActivity() {}

    public static void getInstance() {
        Calls.record("AppActivity.getInstance");
    }

    public static void mainScreenTrue() {
        Calls.record("AppActivity.mainScreenTrue");
    }

    public static void mainScreenFalse() {
        Calls.record("AppActivity.mainScreenFalse");
    }

    public static void MoreAppBTNOnClickListenerF() {
        Calls.record("AppActivity.MoreAppBTNOnClickListenerF");
    }

    public static void showLeaderboard(String board) {
        Calls.record("AppActivity.showLeaderboard " + board);
    }

    /** A host method that fails: its exception must not leak into the core's next calls. */
    public static void failing() {
        Calls.record("AppActivity.failing");
        throw new IllegalStateException("host-side failure");
    }
}
