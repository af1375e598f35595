#pragma once
// The proxy set-up of an HTTP client from the reporting settings: the filing window hands these
// parameters to the tax administration's client library.

#include <QString>

// The proxy parameters of an HTTP client.
struct THttpProxyParameters {
  QString ProxyServer;
  int ProxyPort = 0;
  QString ProxyUsername;
  QString ProxyPassword;
  bool BasicAuthentication = false;
};

// Sets the client's proxy from the global reporting settings (or, without them, from the
// assistant edition's registry settings). Nothing happens without a client. Only when server
// and port are both given is the basic-authentication flag cleared; only when the port is a
// whole number are server, port, user name and password (each when not empty) set and the flag
// set again when the configured flag is exactly 1.
void SetProxyFromSettings(THttpProxyParameters* HTTP);
