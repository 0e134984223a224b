"""Cookie databases as the browsers write them today, for the script tests.

  cookiedb.py make KIND PATH HOST...  a database of KIND (firefox, chromium)
                                      with two cookies for each host
  cookiedb.py wal KIND PATH HOST...   the same, its last cookies only in a
                                      -wal beside it (as a browser that was
                                      killed leaves it)
  cookiedb.py add KIND PATH HOST...    adds a cookie of each host, as a browser
                                      that runs writes it
  cookiedb.py hot KIND PATH HOST...    the same as make, then a transaction that
                                      deleted every cookie left half written:
                                      the database as it was then and its hot
                                      -journal, as a browser that crashed
                                      leaves them
  cookiedb.py hosts KIND PATH         the hosts of its cookies, one a line,
                                      sorted, each as often as it has cookies
  cookiedb.py check PATH              prints the database's integrity check
  cookiedb.py hold PATH               holds a POSIX lock on the file, as SQLite
                                      does while it writes, until standard
                                      input ends; prints "held"
"""
import fcntl
import os
import shutil
import sqlite3
import sys

# Firefox's schema 15 (Firefox 128 and later); Firefox keeps it in WAL mode.
FIREFOX = """
CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, originAttributes TEXT NOT NULL DEFAULT '',
  name TEXT, value TEXT, host TEXT, path TEXT, expiry INTEGER, lastAccessed INTEGER,
  creationTime INTEGER, isSecure INTEGER, isHttpOnly INTEGER, inBrowserElement INTEGER DEFAULT 0,
  sameSite INTEGER DEFAULT 0, schemeMap INTEGER DEFAULT 0,
  isPartitionedAttributeSet INTEGER DEFAULT 0,
  CONSTRAINT moz_uniqueid UNIQUE (name, host, path, originAttributes));
PRAGMA user_version = 15;
"""

# Chromium's version 24 (Chromium 130 and later), in rollback-journal mode.
CHROMIUM = """
CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
INSERT INTO meta VALUES ('version', '24'), ('last_compatible_version', '24');
CREATE TABLE cookies(creation_utc INTEGER NOT NULL, host_key TEXT NOT NULL,
  top_frame_site_key TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL,
  encrypted_value BLOB NOT NULL, path TEXT NOT NULL, expires_utc INTEGER NOT NULL,
  is_secure INTEGER NOT NULL, is_httponly INTEGER NOT NULL, last_access_utc INTEGER NOT NULL,
  has_expires INTEGER NOT NULL, is_persistent INTEGER NOT NULL, priority INTEGER NOT NULL,
  samesite INTEGER NOT NULL, source_scheme INTEGER NOT NULL, source_port INTEGER NOT NULL,
  last_update_utc INTEGER NOT NULL, source_type INTEGER NOT NULL,
  has_cross_site_ancestor INTEGER NOT NULL);
CREATE UNIQUE INDEX cookies_unique_index ON cookies(host_key, top_frame_site_key,
  has_cross_site_ancestor, name, path, source_scheme, source_port);
"""


def add(db, kind, hosts, names):
    for host in hosts:
        for name in names:
            if kind == "firefox":
                db.execute("INSERT INTO moz_cookies (name, value, host, path, expiry, lastAccessed,"
                           " creationTime, isSecure, isHttpOnly) VALUES (?, 'v', ?, '/', 2000000000,"
                           " 1, 1, 0, 0)", (name, host))
            else:
                db.execute("INSERT INTO cookies VALUES (1, ?, '', ?, 'v', x'00', '/', 1, 0, 0, 1,"
                           " 1, 1, 1, 0, 2, 443, 1, 0, 0)", (host, name))


def make(kind, path, hosts, wal=False):
    db = sqlite3.connect(path, isolation_level=None)
    if kind == "firefox":
        db.execute("PRAGMA journal_mode = WAL")
        db.executescript(FIREFOX)
    else:
        db.executescript(CHROMIUM)
    add(db, kind, hosts, ["a"])
    if wal:
        db.execute("PRAGMA journal_mode = WAL")
        db.execute("PRAGMA wal_autocheckpoint = 0")
        add(db, kind, hosts, ["b"])
        # The files as they are now, before closing checkpoints the log.
        shutil.copyfile(path, path + ".tmp")
        shutil.copyfile(path + "-wal", path + ".tmp-wal")
        db.close()
        os.replace(path + ".tmp", path)
        os.replace(path + ".tmp-wal", path + "-wal")
        for extra in ("-shm",):
            if os.path.exists(path + extra):
                os.remove(path + extra)
        return
    add(db, kind, hosts, ["b"])
    db.close()


def main():
    mode = sys.argv[1]
    if mode in ("make", "wal"):
        make(sys.argv[2], sys.argv[3], sys.argv[4:], wal=mode == "wal")
    elif mode == "hot":
        path = sys.argv[3]
        make(sys.argv[2], path, sys.argv[4:])
        table = "moz_cookies" if sys.argv[2] == "firefox" else "cookies"
        db = sqlite3.connect(path, isolation_level=None)
        db.execute("PRAGMA journal_mode = DELETE")
        # A cache of one page spills the changed pages into the database
        # before the transaction ends.
        db.execute("PRAGMA cache_size = 1")
        db.execute("BEGIN")
        db.execute(f"DELETE FROM {table}")
        db.execute(f"INSERT INTO {table} SELECT * FROM {table} WHERE 0")
        shutil.copyfile(path, path + ".tmp")
        shutil.copyfile(path + "-journal", path + ".tmp-journal")
        db.execute("ROLLBACK")
        db.close()
        os.replace(path + ".tmp", path)
        os.replace(path + ".tmp-journal", path + "-journal")
    elif mode == "add":
        db = sqlite3.connect(sys.argv[3], isolation_level=None)
        add(db, sys.argv[2], sys.argv[4:], ["late"])
        db.close()
    elif mode == "hosts":
        table, column = ("moz_cookies", "host") if sys.argv[2] == "firefox" else ("cookies", "host_key")
        db = sqlite3.connect("file:" + sys.argv[3] + "?mode=ro", uri=True)
        for (host,) in db.execute(f"SELECT {column} FROM {table} ORDER BY {column}"):
            print(host)
    elif mode == "check":
        db = sqlite3.connect("file:" + sys.argv[2] + "?mode=ro", uri=True)
        print(db.execute("PRAGMA integrity_check").fetchone()[0])
    elif mode == "hold":
        with open(sys.argv[2], "rb") as f:
            fcntl.lockf(f, fcntl.LOCK_SH)
            print("held", flush=True)
            sys.stdin.read()


if __name__ == "__main__":
    main()
