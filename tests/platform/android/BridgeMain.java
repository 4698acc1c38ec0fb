package org.halcyra.bridgetest;

import java.lang.ref.WeakReference;

// Stands in for the app's main class: holds the four static methods the
// native bridge calls and records every call for the test to read back.
public class BridgeMain {
    public static String userFilesDir = "/data/data/org.halcyra/files/";
    public static int userFilesDirCalls;
    public static WeakReference<String> lastReturnedDir;

    public static int enteredForegroundCalls;
    public static boolean lastEnteredForeground;
    public static int significantEventCalls;
    public static boolean lastSignificantEvent;

    public static int saveMomentCalls;
    public static String lastMoment;
    public static WeakReference<String> lastMomentArgument;

    public static void reset() {
        userFilesDir = "/data/data/org.halcyra/files/";
        userFilesDirCalls = 0;
        lastReturnedDir = null;
        enteredForegroundCalls = 0;
        lastEnteredForeground = false;
        significantEventCalls = 0;
        lastSignificantEvent = false;
        saveMomentCalls = 0;
        lastMoment = null;
        lastMomentArgument = null;
    }

    public static String getUserFilesDir() {
        userFilesDirCalls++;
        // A fresh object each time, so the test can see whether native code still holds it.
        String result = userFilesDir == null ? null : new String(userFilesDir);
        lastReturnedDir = new WeakReference<>(result);
        return result;
    }

    public static void Appirater_EnteredForeground(boolean canPrompt) {
        enteredForegroundCalls++;
        lastEnteredForeground = canPrompt;
    }

    public static void Appirater_UserDidSignificantEvent(boolean canPrompt) {
        significantEventCalls++;
        lastSignificantEvent = canPrompt;
    }

    public static void kiipSaveMoment(String moment) {
        saveMomentCalls++;
        lastMoment = moment == null ? null : new String(moment.toCharArray());
        lastMomentArgument = new WeakReference<>(moment);
    }
}
