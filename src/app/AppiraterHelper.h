#pragma once
// Rating-prompt events for the platform; they return nothing and may do nothing.
class AppiraterHelper {
 public:
  // Sent with false each time the app goes to the background.
  static void AppEnteredForeground(bool canPromptForRating);
  // Sent with true each time the level-completed screen is built.
  static void UserDidSignificantEvent(bool canPromptForRating);
};
