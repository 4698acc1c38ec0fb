/*
 * Wraps the JNI steps behind a static Java call. setBinding stores the VM and the class names
 * under a mutex; a caller then takes a copy with binding(), makes a ThreadEnv from its VM, looks
 * up a StaticMethod and calls clearThrown after the call. The lookups clear their own exceptions,
 * so a failure shows only as a false object and a log line.
 */
#include "platform/android/JavaCall.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"

namespace javacall {
namespace {

std::mutex& bindingMutex() {
  static std::mutex mutex;
  return mutex;
}

Binding& storedBinding() {
  static Binding b;
  return b;
}

jclass findClass(JNIEnv* env, const std::string& className) {
  if (className.empty()) return nullptr;
  jclass cls = env->FindClass(className.c_str());
  if (!cls && env->ExceptionCheck()) env->ExceptionClear();
  return cls;
}

}  // namespace

std::string jniClassName(const char* name) {
  // A null name becomes empty, which findClass later treats as not found.
  std::string result = name ? name : "";
  std::replace(result.begin(), result.end(), '.', '/');
  return result;
}

void setBinding(JavaVM* vm, const char* mainClass, const char* engineHelperClass) {
  std::lock_guard<std::mutex> lock(bindingMutex());
  storedBinding() = Binding{vm, jniClassName(mainClass), jniClassName(engineHelperClass)};
}

Binding binding() {
  // The copy is made under the lock, so the VM and both names come from the same setBinding call.
  std::lock_guard<std::mutex> lock(bindingMutex());
  return storedBinding();
}

ThreadEnv::ThreadEnv(JavaVM* vm) : vm_(vm) {
  if (!vm_) return;
  void* env = nullptr;
  // JNI_OK means the thread already belongs to the VM and must not be detached by this object, so
  // only the attach branch sets attachedHere_.
  const jint state = vm_->GetEnv(&env, JNI_VERSION_1_6);
  if (state == JNI_OK) {
    env_ = static_cast<JNIEnv*>(env);
  } else if (state == JNI_EDETACHED) {
    JNIEnv* attached = nullptr;
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) == JNI_OK) {
      env_ = attached;
      attachedHere_ = true;
    }
  }
  if (!env_) engine::logAt(engine::LogLevel::Warning, "No Java environment for this thread");
}

ThreadEnv::~ThreadEnv() {
  if (attachedHere_) vm_->DetachCurrentThread();
}

StaticMethod::StaticMethod(JNIEnv* env, const std::string& className, const char* name,
                           const char* signature)
    : cls_(env, findClass(env, className)) {
  if (!cls_) {
    engine::logAt(engine::LogLevel::Warning, "Java class %s not found (for %s)", className.c_str(), name);
    return;
  }
  id_ = env->GetStaticMethodID(cls_.get(), name, signature);
  if (!id_) {
    if (env->ExceptionCheck()) env->ExceptionClear();
    engine::logAt(engine::LogLevel::Warning, "Java method %s.%s%s not found", className.c_str(), name, signature);
  }
}

bool clearThrown(JNIEnv* env, const char* what) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  engine::logAt(engine::LogLevel::Warning, "Java call %s threw an exception", what);
  return true;
}

std::string toStdString(JNIEnv* env, jstring text) {
  if (!text) return std::string();
  const char* chars = env->GetStringUTFChars(text, nullptr);
  if (!chars) {
    clearThrown(env, "GetStringUTFChars");
    return std::string();
  }
  std::string result(chars);
  // `result` already holds its own copy; `chars` must not be used after this.
  env->ReleaseStringUTFChars(text, chars);
  return result;
}

}  // namespace javacall
