#pragma once
// Switches Qt's accessibility on for a test, so that QAccessible::updateAccessibility hands its
// events to an update handler (QAccessible::installUpdateHandler) as it does with a screen
// reader's bridge. Without a bridge (the offscreen platform) Qt counts accessibility as off and
// drops every event before any handler sees it; only its platform layer can switch it on. Its
// private headers are not installed, so the three names used are declared here as Qt exports
// them (Qt_6_PRIVATE_API); nothing else of those classes is touched.

class QPlatformAccessibility {
 public:
  void setActive(bool active);
};

class QPlatformIntegration {
 public:
  QPlatformAccessibility* accessibility() const;  // the platform's (not overridden offscreen)
};

class QGuiApplicationPrivate {
 public:
  static QPlatformIntegration* platform_integration;
};

namespace kestrove::test {

inline void SetAccessibilityActive(bool active) {
  if (QPlatformIntegration* platform = QGuiApplicationPrivate::platform_integration)
    if (QPlatformAccessibility* accessibility = platform->accessibility())
      accessibility->setActive(active);
}

}  // namespace kestrove::test
