#pragma once

// Gives the payment client of this build its pay handler: a signed order goes to the payment
// gateway (`pay/gateway`) as the form field "order", and the gateway's result dictionary comes
// back as the payment's result. A gateway that cannot be reached, or answers anything but a
// JSON object, reads as "6002" (network error); it never reads as paid.
void installLocalPayHandler();
