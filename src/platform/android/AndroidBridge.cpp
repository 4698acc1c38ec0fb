// The platform bridge on Android: each call looks up a static method of the
// app's Java side by name and JNI signature, and falls back quietly when the
// method is not there. Called on the rendering thread; the dialog's answer
// (nativeNotify) may come on the user-interface thread.
#include "platform/android/AndroidBridge.h"

#include <string>

#include "app/AppiraterHelper.h"
#include "app/KiipHelper.h"
#include "app/OSHelper.h"
#include "app/PlatformDialog.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "platform/android/JavaCall.h"

using javacall::LocalRef;
using javacall::StaticMethod;
using javacall::ThreadEnv;

namespace {

// The binding, the thread's environment and the method are looked up afresh on each call; when any
// is unavailable the call is simply skipped.
void callStaticVoidWithBool(const char* name, bool value) {
  const javacall::Binding b = javacall::binding();
  ThreadEnv env(b.vm);
  if (!env) return;
  StaticMethod method(env.get(), b.mainClass, name, "(Z)V");
  if (!method) return;
  env.get()->CallStaticVoidMethod(method.cls(), method.id(), static_cast<jboolean>(value ? JNI_TRUE : JNI_FALSE));
  // A Java exception left pending would make most later JNI calls on this thread invalid, so it
  // ends here with a log line.
  javacall::clearThrown(env.get(), name);
}

// A Java string for `text` (null stays null). False when it cannot be made.
bool makeJavaString(JNIEnv* env, const char* text, jstring& out) {
  out = nullptr;
  if (!text) return true;
  out = env->NewStringUTF(text);
  if (out) return true;
  javacall::clearThrown(env, "NewStringUTF");
  return false;
}

}  // namespace

// The directory part, up to and including the last slash, of the path that Java's getUserFilesDir
// returns; an empty string when the environment, the class or the method is missing, or the call
// throws.
std::string OSHelper::getDatabasePath() {
  const javacall::Binding b = javacall::binding();
  ThreadEnv env(b.vm);
  if (!env) return std::string();
  StaticMethod method(env.get(), b.mainClass, "getUserFilesDir", "()Ljava/lang/String;");
  if (!method) return std::string();
  LocalRef<jstring> result(
      env.get(), static_cast<jstring>(env.get()->CallStaticObjectMethod(method.cls(), method.id())));
  // The result of a call that threw must not be used, so this check comes before the text is read.
  if (javacall::clearThrown(env.get(), "getUserFilesDir")) return std::string();
  const std::string path = javacall::toStdString(env.get(), result.get());
  const size_t slash = path.rfind('/');
  // "/data/app/files" gives "/data/app/", "/data/app/" stays as it is, and a path with no slash is
  // returned whole.
  return slash == std::string::npos ? path : path.substr(0, slash + 1);
}

void AppiraterHelper::AppEnteredForeground(bool canPromptForRating) {
  callStaticVoidWithBool("Appirater_EnteredForeground", canPromptForRating);
}

void AppiraterHelper::UserDidSignificantEvent(bool canPromptForRating) {
  callStaticVoidWithBool("Appirater_UserDidSignificantEvent", canPromptForRating);
}

void KiipHelper::saveMoment(const char* moment) {
  const javacall::Binding b = javacall::binding();
  ThreadEnv env(b.vm);
  if (!env) return;
  StaticMethod method(env.get(), b.mainClass, "kiipSaveMoment", "(Ljava/lang/String;)V");
  if (!method) return;
  jstring text = nullptr;
  if (!makeJavaString(env.get(), moment, text)) return;
  // Declared after `env`, so the reference is deleted before a thread attached by `env` is
  // detached.
  LocalRef<jstring> momentRef(env.get(), text);
  env.get()->CallStaticVoidMethod(method.cls(), method.id(), momentRef.get());
  javacall::clearThrown(env.get(), "kiipSaveMoment");
}

void showDialogEx(const std::string& message, const std::string& title,
                  const std::string& yesNotification, const std::string& noNotification) {
  const javacall::Binding b = javacall::binding();
  ThreadEnv env(b.vm);
  if (!env) return;
  StaticMethod method(env.get(), b.engineHelperClass, "showDialogEx",
                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
  if (!method) return;
  jstring texts[4] = {nullptr, nullptr, nullptr, nullptr};
  const std::string* sources[4] = {&message, &title, &yesNotification, &noNotification};
  bool made = true;
  // Stops at the first string that cannot be made; if the third fails, texts[0] and texts[1] hold
  // references and the rest stay null, which LocalRef ignores.
  for (int i = 0; i < 4 && made; ++i) made = makeJavaString(env.get(), sources[i]->c_str(), texts[i]);
  LocalRef<jstring> messageRef(env.get(), texts[0]);
  LocalRef<jstring> titleRef(env.get(), texts[1]);
  LocalRef<jstring> yesRef(env.get(), texts[2]);
  LocalRef<jstring> noRef(env.get(), texts[3]);
  // Checked only once all four references have owners, so the strings already made are released on
  // this path too.
  if (!made) return;
  env.get()->CallStaticVoidMethod(method.cls(), method.id(), messageRef.get(), titleRef.get(),
                                  yesRef.get(), noRef.get());
  javacall::clearThrown(env.get(), "showDialogEx");
}

void nativeNotify(const std::string& name) {
  engine::NotificationCenter::shared().postNotification(name);
}

extern "C" {

JNIEXPORT void JNICALL Java_org_halcyra_engine_EngineHelper_nativeNotify(JNIEnv* env, jclass,
                                                                        jstring name) {
  // toStdString would turn null into an empty name, so a null is dropped here instead of being
  // posted.
  if (!name) return;
  nativeNotify(javacall::toStdString(env, name));
}

// Stores the binding first, since until then the VM is null and bridge calls take their fallback.
// FindClass uses the calling Java code's class loader; a thread attached from native code would
// normally find only system classes.
void halcyraBridgeAttach(JavaVM* vm, const char* mainClassName, const char* engineHelperClassName) {
  javacall::setBinding(vm, mainClassName, engineHelperClassName);
  const javacall::Binding b = javacall::binding();
  ThreadEnv env(vm);
  if (!env || b.engineHelperClass.empty()) return;
  // Bind the answer by hand, so the helper class may live in any package.
  LocalRef<jclass> helper(env.get(), env.get()->FindClass(b.engineHelperClass.c_str()));
  if (!helper) {
    env.get()->ExceptionClear();
    engine::logAt(engine::LogLevel::Warning, "Java class %s not found; dialog answers cannot arrive",
                b.engineHelperClass.c_str());
    return;
  }
  JNINativeMethod answer{const_cast<char*>("nativeNotify"), const_cast<char*>("(Ljava/lang/String;)V"),
                         reinterpret_cast<void*>(&Java_org_halcyra_engine_EngineHelper_nativeNotify)};
  if (env.get()->RegisterNatives(helper.get(), &answer, 1) != JNI_OK) {
    // A helper class that does not declare the method leaves NoSuchMethodError pending, which
    // would surface in Java when control returns there.
    env.get()->ExceptionClear();
    engine::logAt(engine::LogLevel::Warning, "Cannot bind nativeNotify on %s", b.engineHelperClass.c_str());
  }
}

}  // extern "C"
