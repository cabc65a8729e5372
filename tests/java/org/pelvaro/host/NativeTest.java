package org.pelvaro.host;

/** Test-only native entry points. The thread that steps the frames is the engine's thread. */
final class NativeTest {
    private NativeTest() {}

    /** The host's start-up of the game: creates the application and asks for its launch. */
    static native void launch();

    static native void stepFrames(int n);

    /** Runs one of the core's host requests by name, e.g. "setMultiTouchOn(false)"; false if unknown. */
    static native boolean callDemo(String op);

    /** The same, from a native thread the JVM has not seen before. */
    static native boolean callDemoOffThread(String op);

    /** A call out through the core's bridge; false when it could not be made. */
    static native boolean callHost(String classPath, String method, String signature, String[] args);

    /** A core global (lists joined with commas, "paused", "sceneRunning") as text; null if unknown. */
    static native String readGlobal(String name);

    static native boolean logHas(String line);
}
