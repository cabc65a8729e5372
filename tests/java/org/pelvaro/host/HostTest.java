package org.pelvaro.host;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Objects;

/**
 * Drives the native library the way the app's host would: calls every native entry point, from
 * the engine's thread and from others, steps frames, and checks what the core called back.
 * Exits 0 when every check holds.
 */
public final class HostTest {
    private static final String APP = "org/pelvaro/host/AppActivity";
    private static int failures = 0;

    private HostTest() {}

    public static void main(String[] args) {
        System.loadLibrary("pelvaro_jni");
        try {
            beforeTheFirstScene();
            NativeTest.launch();
            NativeTest.stepFrames(3);
            expectGlobal("sceneRunning", "true", "the launch runs a scene");
            entryPointsApplyOnTheNextFrame();
            anyInputIsAccepted();
            entryPointsFromAnotherThread();
            busyHostThread();
            requestsReachTheHost();
            missingHostMethodsDoNothing();
            NativeTest.stepFrames(120);
            check(Calls.count("AndroidJNI.taskbarRemoveCallback") == 1, "taskbar callback only before the first scene");
        } catch (Throwable t) {
            failures++;
            t.printStackTrace();
        }
        if (failures != 0) {
            System.err.println("host bridge: " + failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("host bridge: all checks passed");
    }

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.err.println("FAIL: " + what);
        }
    }

    private static void expectGlobal(String name, String expected, String what) {
        String value = NativeTest.readGlobal(name);
        check(Objects.equals(value, expected), what + ": " + name + " is " + value + ", expected " + expected);
    }

    /** One call and the globals it must change, once a frame has run. */
    private static final class Case {
        final String what;
        final Runnable call;
        final String[] expected;  // name, value, name, value ...

        Case(String what, Runnable call, String... expected) {
            this.what = what;
            this.call = call;
            this.expected = expected;
        }
    }

    private static void run(Case c) {
        List<String> before = new ArrayList<>();
        for (int i = 0; i < c.expected.length; i += 2) before.add(NativeTest.readGlobal(c.expected[i]));
        c.call.run();
        for (int i = 0; i < c.expected.length; i += 2) {
            expectGlobal(c.expected[i], before.get(i / 2), c.what + ", before a frame");
        }
        NativeTest.stepFrames(1);
        for (int i = 0; i < c.expected.length; i += 2) {
            expectGlobal(c.expected[i], c.expected[i + 1], c.what);
        }
    }

    private static void beforeTheFirstScene() {
        expectGlobal("sceneRunning", "false", "no scene before the launch");
        run(new Case("ScaleMyView(7) with no scene", () -> AndroidJNI.ScaleMyView("7"),
                "ScalePixels", "8", "IsScaleWithAnimation", "true"));
        check(Calls.since(0).equals(List.of("AndroidJNI.taskbarRemoveCallback")),
                "no scene yet: the taskbar callback, got " + Calls.since(0));
        check(NativeTest.logHas("7 View Scale"), "log \"7 View Scale\"");
    }

    private static void entryPointsApplyOnTheNextFrame() {
        List<Case> cases = List.of(
                new Case("getMorePath", () -> AndroidJNI.getMorePath("/sdcard/promo/more.png"),
                        "MoreAppPath", "/sdcard/promo/more.png"),
                new Case("getMorePath again", () -> AndroidJNI.getMorePath("/sdcard/promo/second.png"),
                        "MoreAppPath", "/sdcard/promo/second.png"),
                new Case("isMoreAppShowFromService", () -> AndroidJNI.isMoreAppShowFromService(true),
                        "isMoreAppShowFromService", "true"),
                new Case("isshowFullAdAtLevelScreenFromService",
                        () -> AndroidJNI.isshowFullAdAtLevelScreenFromService(true),
                        "isshowFullAdAtLevelScreenFromService", "true"),
                new Case("FullAdClosedCallback", () -> AndroidJNI.FullAdClosedCallback(true),
                        "FullAdClosed", "true"),
                new Case("getMoreAppImgPath",
                        () -> AndroidJNI.getMoreAppImgPath(new String[] {"a.png", "b.png"},
                                new String[] {"http://a", "http://b"}),
                        "MoreAppImgPath", "a.png,b.png", "MoreAppImgUrl", "http://a,http://b"),
                new Case("getMoreAppBtnImgPath",
                        () -> AndroidJNI.getMoreAppBtnImgPath(new String[] {"btn.png"}, new String[] {"http://btn"}),
                        "MoreAppBTNImgPath", "btn.png", "MoreAppBTNImgUrl", "http://btn"),
                new Case("getMoreAppExtras [5]", () -> AndroidJNI.getMoreAppExtras(new int[] {5}),
                        "MoreAppExtras", "5", "MoreInterstitialDisplayRate", "5",
                        "MoreInterstitialRefreshRate", "3", "MoreBTNRefreshRate", "3"),
                new Case("getMoreAppExtras [4 6 8 10]", () -> AndroidJNI.getMoreAppExtras(new int[] {4, 6, 8, 10}),
                        "MoreAppExtras", "4,6,8,10", "MoreInterstitialDisplayRate", "4",
                        "MoreInterstitialRefreshRate", "6", "MoreBTNRefreshRate", "8"),
                new Case("ScaleMyView(abc)", () -> AndroidJNI.ScaleMyView("abc"),
                        "ScalePixels", "1", "IsScaleWithAnimation", "true"),
                new Case("PauseView", AndroidJNI::PauseView, "paused", "true"),
                new Case("ResumeView", AndroidJNI::ResumeView, "paused", "false"),
                new Case("InternetFalseCallback", AndroidJNI::InternetFalseCallback),
                new Case("InternetTrueCallback", AndroidJNI::InternetTrueCallback),
                new Case("SignInSuccessfully", AndroidJNI::SignInSuccessfully),
                new Case("SignOutSuccessfully", AndroidJNI::SignOutSuccessfully));
        for (Case c : cases) run(c);
        check(NativeTest.logHas("Internet False Callback"), "log \"Internet False Callback\"");
        check(NativeTest.logHas("Internet True Callback"), "log \"Internet True Callback\"");
        check(NativeTest.logHas("0 View Scale"), "log \"0 View Scale\"");
        check(NativeTest.logHas("http://b"), "each link logged");
    }

    private static void anyInputIsAccepted() {
        String unicode = "/sdcard/Pr\u00fcfung/\uD83D\uDE00 more.png";
        List<Case> cases = List.of(
                new Case("getMorePath(null)", () -> AndroidJNI.getMorePath(null), "MoreAppPath", ""),
                new Case("getMorePath(non-ASCII)", () -> AndroidJNI.getMorePath(unicode), "MoreAppPath", unicode),
                new Case("getMoreAppImgPath(empty, empty)",
                        () -> AndroidJNI.getMoreAppImgPath(new String[0], new String[0]),
                        "MoreAppImgPath", "", "MoreAppImgUrl", ""),
                new Case("getMoreAppBtnImgPath(null, null)", () -> AndroidJNI.getMoreAppBtnImgPath(null, null),
                        "MoreAppBTNImgPath", "", "MoreAppBTNImgUrl", ""),
                new Case("getMoreAppImgPath with a null item",
                        () -> AndroidJNI.getMoreAppImgPath(new String[] {null, "x.png"}, null),
                        "MoreAppImgPath", ",x.png", "MoreAppImgUrl", ""),
                new Case("getMoreAppExtras(empty)", () -> AndroidJNI.getMoreAppExtras(new int[0]),
                        "MoreAppExtras", "", "MoreInterstitialDisplayRate", "4",
                        "MoreInterstitialRefreshRate", "6", "MoreBTNRefreshRate", "8"),
                new Case("getMoreAppExtras(null)", () -> AndroidJNI.getMoreAppExtras(null), "MoreAppExtras", ""),
                new Case("ScaleMyView(41)", () -> AndroidJNI.ScaleMyView("41"), "ScalePixels", "42"),
                new Case("ScaleMyView(null)", () -> AndroidJNI.ScaleMyView(null), "ScalePixels", "1"),
                new Case("ScaleMyView(overflow)", () -> AndroidJNI.ScaleMyView("99999999999999999999"),
                        "ScalePixels", "1"));
        for (Case c : cases) run(c);
    }

    private static void entryPointsFromAnotherThread() throws InterruptedException {
        String[] expected = {
            "MoreAppPath", "/from/host/thread.png", "isMoreAppShowFromService", "false",
            "isshowFullAdAtLevelScreenFromService", "false", "FullAdClosed", "false",
            "MoreAppImgPath", "t.png", "MoreAppImgUrl", "http://t",
            "MoreAppBTNImgPath", "tb.png", "MoreAppBTNImgUrl", "",
            "MoreAppExtras", "9,10,11", "MoreInterstitialDisplayRate", "9",
            "MoreInterstitialRefreshRate", "10", "MoreBTNRefreshRate", "11",
            "ScalePixels", "-4", "paused", "true",
        };
        List<String> before = new ArrayList<>();
        for (int i = 0; i < expected.length; i += 2) before.add(NativeTest.readGlobal(expected[i]));
        Thread host = new Thread(() -> {
            AndroidJNI.getMorePath("/from/host/thread.png");
            AndroidJNI.isMoreAppShowFromService(false);
            AndroidJNI.isshowFullAdAtLevelScreenFromService(false);
            AndroidJNI.FullAdClosedCallback(false);
            AndroidJNI.getMoreAppImgPath(new String[] {"t.png"}, new String[] {"http://t"});
            AndroidJNI.getMoreAppBtnImgPath(new String[] {"tb.png"}, new String[0]);
            AndroidJNI.getMoreAppExtras(new int[] {9, 10, 11});
            AndroidJNI.ScaleMyView("-5");
            AndroidJNI.PauseView();
            AndroidJNI.InternetFalseCallback();
            AndroidJNI.SignInSuccessfully();
        }, "host-callbacks");
        host.start();
        host.join();
        for (int i = 0; i < expected.length; i += 2) {
            expectGlobal(expected[i], before.get(i / 2), "from another thread, before a frame");
        }
        NativeTest.stepFrames(1);
        for (int i = 0; i < expected.length; i += 2) {
            expectGlobal(expected[i], expected[i + 1], "from another thread");
        }
        AndroidJNI.ResumeView();
        NativeTest.stepFrames(1);
        expectGlobal("paused", "false", "resumed");
    }

    /** The host keeps calling while the engine's thread steps frames: every call lands, in order. */
    private static void busyHostThread() throws InterruptedException {
        final int calls = 2000;
        Thread host = new Thread(() -> {
            for (int i = 1; i <= calls; i++) AndroidJNI.getMorePath("/busy/" + i);
            AndroidJNI.FullAdClosedCallback(true);
        }, "busy-host");
        host.start();
        int last = 0;
        for (int frame = 0; frame < 100000 && !"true".equals(NativeTest.readGlobal("FullAdClosed")); frame++) {
            NativeTest.stepFrames(1);
            String path = NativeTest.readGlobal("MoreAppPath");
            if (path.startsWith("/busy/")) {
                int n = Integer.parseInt(path.substring(6));
                check(n >= last, "calls applied in order: " + n + " after " + last);
                last = n;
            }
        }
        host.join();
        expectGlobal("MoreAppPath", "/busy/" + calls, "the last of many calls");
    }

    private static void requestsReachTheHost() {
        String[][] cases = {
            {"getInstance", "AppActivity.getInstance"},
            {"ZyvPromotion_ShowHomeScreenPopup(true)", "AppActivity.mainScreenTrue"},
            {"ZyvPromotion_ShowHomeScreenPopup(false)", "AppActivity.mainScreenFalse"},
            {"ShowFullScreenAd", "ZyvActivity.showInterstitialAd"},
            {"setMultiTouchOn(true)", "HostSurfaceView.multitouchon"},
            {"setMultiTouchOn(false)", "HostSurfaceView.multitouchoff"},
            {"MoreAppBTNOnClickListener(true)", "AppActivity.MoreAppBTNOnClickListenerF"},
            {"LoadZyvPromotion"},
            {"Initialize_AdmobBanner"},
            {"ZyvPromotion_HideMoreButton"},
            {"ZyvPromotion_ShowMoreButton"},
            {"My_LanguageCodeIs(13)"},
            {"Open_Share_Sheet"},
        };
        for (String[] c : cases) {
            List<String> expected = c.length > 1 ? List.of(c[1]) : Collections.emptyList();
            int mark = Calls.mark();
            check(NativeTest.callDemo(c[0]), "known request " + c[0]);
            check(Calls.since(mark).equals(expected), c[0] + ": got " + Calls.since(mark) + ", expected " + expected);
            mark = Calls.mark();
            check(NativeTest.callDemoOffThread(c[0]), "known request " + c[0]);
            check(Calls.since(mark).equals(expected),
                    c[0] + " from a new native thread: got " + Calls.since(mark) + ", expected " + expected);
        }
        check(!NativeTest.callDemo("noSuchRequest"), "unknown request refused");
    }

    private static void missingHostMethodsDoNothing() {
        Object[][] cases = {
            // class, method, signature, args, made, recorded
            {APP, "noSuchMethod", "()V", new String[0], false, null},
            {"org/pelvaro/host/NoSuchHostClass", "getInstance", "()V", new String[0], false, null},
            {"org/pelvaro/host/MediaManager", "rateThisApp", "()V", new String[0], false, null},
            {APP, "getInstance", "(Ljava/lang/String;)V", new String[] {"x"}, false, null},
            {APP, "showLeaderboard", "(I)V", new String[0], false, null},
            {APP, "showLeaderboard", "(Ljava/lang/String;)V", new String[0], false, null},
            {APP, "showLeaderboard", "(Ljava/lang/String;)V", new String[] {"W\u00f6rld \uD83D\uDE00"}, true,
                "AppActivity.showLeaderboard W\u00f6rld \uD83D\uDE00"},
            {APP, "failing", "()V", new String[0], true, "AppActivity.failing"},
            {"not a class path", "x", "()V", new String[0], false, null},
        };
        for (Object[] c : cases) {
            String what = c[0] + "." + c[1] + " " + c[2] + " " + Arrays.toString((String[]) c[3]);
            int mark = Calls.mark();
            boolean made;
            try {
                made = NativeTest.callHost((String) c[0], (String) c[1], (String) c[2], (String[]) c[3]);
            } catch (Throwable t) {
                check(false, what + ": a Java exception came back: " + t);
                continue;
            }
            check(made == (Boolean) c[4], what + ": made " + made);
            List<String> expected = c[5] == null ? Collections.emptyList() : List.of((String) c[5]);
            check(Calls.since(mark).equals(expected), what + ": host saw " + Calls.since(mark));
        }
        // The JVM and the bridge carry on.
        int mark = Calls.mark();
        NativeTest.callDemo("getInstance");
        check(Calls.since(mark).equals(List.of("AppActivity.getInstance")), "calls work after the misses");
    }
}
