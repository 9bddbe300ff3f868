#pragma once

// The root switches the account screens end with, asked of the application delegate.
namespace account {
void setupRootController();
void setRootController();
void setupIndexController();
}  // namespace account
