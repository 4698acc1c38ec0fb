package org.halcyra.bridgetest;

// A main class whose methods throw: the bridge must clear the exception.
public class BridgeThrowing {
    public static String getUserFilesDir() {
        throw new IllegalStateException("storage not mounted");
    }

    public static void kiipSaveMoment(String moment) {
        throw new IllegalStateException("reward service down");
    }
}
