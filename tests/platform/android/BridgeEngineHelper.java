package org.halcyra.bridgetest;

import java.lang.ref.WeakReference;

// Stands in for the engine's Java support class: the confirmation dialog, and
// the native answer the dialog gives.
public class BridgeEngineHelper {
    public static int showDialogCalls;
    public static String lastMessage, lastTitle, lastYes, lastNo;
    public static WeakReference<String> lastMessageArgument;

    public static void reset() {
        showDialogCalls = 0;
        lastMessage = lastTitle = lastYes = lastNo = null;
        lastMessageArgument = null;
    }

    public static void showDialogEx(String message, String title, String yes, String no) {
        showDialogCalls++;
        lastMessage = new String(message.toCharArray());
        lastTitle = new String(title.toCharArray());
        lastYes = new String(yes.toCharArray());
        lastNo = new String(no.toCharArray());
        lastMessageArgument = new WeakReference<>(message);
    }

    public static native void nativeNotify(String name);

    // What the dialog does when a button is pressed.
    public static void answer(String name) {
        nativeNotify(name);
    }
}
