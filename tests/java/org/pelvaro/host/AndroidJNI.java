package org.pelvaro.host;

/** The bridge class: the core's native entry points, and the one host method the core calls here. */
public final class AndroidJNI {
    private AndroidJNI() {}

    public static native void getMorePath(String path);

    public static native void isMoreAppShowFromService(boolean show);

    public static native void isshowFullAdAtLevelScreenFromService(boolean show);

    public static native void PauseView();

    public static native void ResumeView();

    public static native void FullAdClosedCallback(boolean closed);

    public static native void getMoreAppImgPath(String[] paths, String[] links);

    public static native void getMoreAppBtnImgPath(String[] paths, String[] links);

    public static native void getMoreAppExtras(int[] values);

    public static native void InternetFalseCallback();

    public static native void InternetTrueCallback();

    public static native void SignInSuccessfully();

    public static native void SignOutSuccessfully();

    public static native void ScaleMyView(String number);

    public static void taskbarRemoveCallback() {
        Calls.record("AndroidJNI.taskbarRemoveCallback");
    }
}
