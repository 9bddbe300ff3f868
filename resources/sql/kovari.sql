-- The reply cache: the last known reply of a few operations, one row per table (the feed one
-- row per page). Run at every start and at every report of a connected network, so every
-- statement must be safe to run again and must never drop rows.
CREATE TABLE IF NOT EXISTS T_Verson (
    ID TEXT PRIMARY KEY NOT NULL,
    "verson" BLOB,
    userID TEXT,
    createTime TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE TABLE IF NOT EXISTS T_Lancher (
    ID TEXT PRIMARY KEY NOT NULL,
    "lancher" BLOB,
    userID TEXT,
    createTime TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE TABLE IF NOT EXISTS T_UserInfo (
    ID TEXT PRIMARY KEY NOT NULL,
    "userInfo" BLOB,
    userID TEXT,
    createTime TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE TABLE IF NOT EXISTS T_Home_slider (
    ID TEXT PRIMARY KEY NOT NULL,
    "slider" BLOB,
    userID TEXT,
    createTime TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE TABLE IF NOT EXISTS T_WebExtension (
    ID TEXT PRIMARY KEY NOT NULL,
    "webExtension" BLOB,
    userID TEXT,
    createTime TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE TABLE IF NOT EXISTS T_NewList (
    ID TEXT PRIMARY KEY NOT NULL,
    "newList" BLOB,
    userID TEXT,
    createTime TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE TABLE IF NOT EXISTS T_Life_slider (
    ID TEXT PRIMARY KEY NOT NULL,
    "slider" BLOB,
    userID TEXT,
    createTime TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE TABLE IF NOT EXISTS T_ExtensionList (
    ID TEXT PRIMARY KEY NOT NULL,
    "extensionList" BLOB,
    userID TEXT,
    createTime TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);
-- Pages are numbers, so that page 10 sorts after page 9.
CREATE TABLE IF NOT EXISTS T_Square_topicList (
    pageIndex INTEGER PRIMARY KEY NOT NULL,
    "topicList" BLOB,
    userID TEXT,
    createTime TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IF NOT EXISTS T_Square_topicList_createTime ON T_Square_topicList (createTime);
