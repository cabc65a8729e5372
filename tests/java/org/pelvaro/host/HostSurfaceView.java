package org.pelvaro.host;

/** The GL surface view's static switches. */
public final class HostSurfaceView {
    private HostSurfaceView() {}

    public static void multitouchon() {
        Calls.record("HostSurfaceView.multitouchon");
    }

    public static void multitouchoff() {
        Calls.record("HostSurfaceView.multitouchoff");
    }
}
