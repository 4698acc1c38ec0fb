#pragma once
// Small helpers for calling static Java methods from native code: the calling
// thread's JNIEnv, method lookup that clears the pending Java exception when
// it fails, and scoped local references so every wrapper gives back what it
// created.
#include <jni.h>

#include <string>

namespace javacall {

// The Java VM and class names the bridge was attached with.
struct Binding {
  JavaVM* vm = nullptr;
  std::string mainClass;          // the app's main class (slash form)
  std::string engineHelperClass;  // the engine's Java support class (slash form)
};

void setBinding(JavaVM* vm, const char* mainClass, const char* engineHelperClass);
Binding binding();

// "org.example.App" and "org/example/App" both give the JNI form "org/example/App".
std::string jniClassName(const char* name);

// The JNIEnv of the calling thread. A thread the VM does not know is attached
// for the life of this object and detached again afterwards.
class ThreadEnv {
 public:
  explicit ThreadEnv(JavaVM* vm);
  ~ThreadEnv();
  ThreadEnv(const ThreadEnv&) = delete;
  ThreadEnv& operator=(const ThreadEnv&) = delete;

  JNIEnv* get() const { return env_; }
  explicit operator bool() const { return env_ != nullptr; }

 private:
  JavaVM* vm_ = nullptr;
  JNIEnv* env_ = nullptr;
  bool attachedHere_ = false;
};

// A local reference deleted when the scope ends.
template <typename T>
class LocalRef {
 public:
  LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
  ~LocalRef() {
    if (ref_) env_->DeleteLocalRef(ref_);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;

  T get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }

 private:
  JNIEnv* env_;
  T ref_;
};

// A static method looked up by class, name and JNI signature. When the class
// or the method is missing the Java exception is cleared, one line is logged
// and the object converts to false.
class StaticMethod {
 public:
  StaticMethod(JNIEnv* env, const std::string& className, const char* name, const char* signature);

  explicit operator bool() const { return cls_ && id_; }
  jclass cls() const { return cls_.get(); }
  jmethodID id() const { return id_; }

 private:
  LocalRef<jclass> cls_;
  jmethodID id_ = nullptr;
};

// Clears an exception thrown by a Java call; true if there was one (logged).
bool clearThrown(JNIEnv* env, const char* what);

// Java text as UTF-8 ("" for null).
std::string toStdString(JNIEnv* env, jstring text);

}  // namespace javacall
