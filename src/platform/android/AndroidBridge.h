#pragma once
// Connects the platform bridge to the app's Java side. The app's start-up code
// calls this once, on a Java thread (JNI_OnLoad or the activity's native
// start-up), before the game starts.
#include <jni.h>

extern "C" {

// `mainClassName` holds the static methods getUserFilesDir,
// Appirater_EnteredForeground, Appirater_UserDidSignificantEvent and
// kiipSaveMoment; `engineHelperClassName` holds showDialogEx and declares
// `static native void nativeNotify(String)`, which is bound here. Names in
// either "org.example.App" or "org/example/App" form.
void halcyraBridgeAttach(JavaVM* vm, const char* mainClassName, const char* engineHelperClassName);

// The dialog's answer when the engine helper class is org.halcyra.engine.EngineHelper;
// any other class gets the same function bound by halcyraBridgeAttach.
JNIEXPORT void JNICALL Java_org_halcyra_engine_EngineHelper_nativeNotify(JNIEnv* env, jclass cls,
                                                                        jstring name);
}
