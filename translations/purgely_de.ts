<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>BoundedFile</name>
    <message>
        <source>it is a folder, not a file</source>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it is a pipe, not a regular file</source>
        <translation>es ist eine Pipe, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is a device, not a regular file</source>
        <translation>es ist ein Gerät, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is a socket, not a regular file</source>
        <translation>es ist ein Socket, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>die Datei existiert nicht</translation>
    </message>
</context>
<context>
    <name>Command</name>
    <message numerus="yes">
        <source>%n entries</source>
        <translation>
            <numerusform>%n Eintrag</numerusform>
            <numerusform>%n Einträge</numerusform>
        </translation>
    </message>
    <message>
        <source>removed %1, freed %2</source>
        <translation>%1 entfernt, %2 freigegeben</translation>
    </message>
    <message>
        <source>removed %1, freed %2; some could not be removed</source>
        <translation>%1 entfernt, %2 freigegeben; manches ließ sich nicht entfernen</translation>
    </message>
    <message>
        <source>left: the browser is running</source>
        <translation>ausgelassen: der Browser läuft</translation>
    </message>
    <message>
        <source>left: its script refused to run</source>
        <translation>ausgelassen: sein Skript hat die Ausführung verweigert</translation>
    </message>
    <message>
        <source>left: its script is missing</source>
        <translation>ausgelassen: sein Skript fehlt</translation>
    </message>
    <message>
        <source>left: its script failed</source>
        <translation>ausgelassen: sein Skript ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>purgely: %1: the script %2 is missing.</source>
        <translation>purgely: %1: Das Skript %2 fehlt.</translation>
    </message>
    <message>
        <source>Total: %1 would be removed, %2.</source>
        <translation>Insgesamt: %1 würden entfernt, %2.</translation>
    </message>
    <message>
        <source>purgely: no item is ticked in the saved selection; nothing was cleaned.</source>
        <translation>purgely: In der gespeicherten Auswahl ist kein Eintrag angekreuzt; es wurde nichts bereinigt.</translation>
    </message>
    <message>
        <source>Total: removed %1, freed %2.</source>
        <translation>Insgesamt: %1 entfernt, %2 freigegeben.</translation>
    </message>
    <message>
        <source>purgely: %1</source>
        <translation>purgely: %1</translation>
    </message>
    <message>
        <source>Usage: purgely [COMMAND [OPTION...] [ITEM...]]
Without a command, Purgely opens its window.

Commands:
  list                      the items: number, word, ticked, script, name
  preview ITEM...           what each item would remove, and one total
      --null                the scripts&apos; machine records, unchanged
  clean ITEM...             runs the items&apos; scripts one after another
      --ticked              the items ticked in the saved selection
      --all                 delete-all (item 10)
  history                   the clean-up runs recorded
  schedule                  whether clean-ups run on their own, and when
  schedule daily|weekly|monthly [ITEM...]
                            cleans on its own (without items: the ticked ones)
  schedule off              no more clean-ups on their own

Options:
  --password-stdin          read the start-up password from standard input
  -h, --help                this help
  -v, --version             the version

ITEM is a number or a word:
%1

Exit status:
  0   done: every item was cleaned
  1   something could not be removed, a script failed, or an input was bad
  2   a usage error
  75  a running browser kept an item back; close it and clean again
  77  refused: run as root, or the start-up password was not given
</source>
        <translation>Aufruf: purgely [BEFEHL [OPTION...] [EINTRAG...]]
Ohne Befehl öffnet Purgely sein Fenster.

Befehle:
  list                      die Einträge: Nummer, Wort, angekreuzt, Skript, Name
  preview EINTRAG...        was jeder Eintrag entfernen würde, und eine Summe
      --null                die Maschinendatensätze der Skripte, unverändert
  clean EINTRAG...          führt die Skripte der Einträge nacheinander aus
      --ticked              die in der gespeicherten Auswahl angekreuzten Einträge
      --all                 alles löschen (Eintrag 10)
  history                   die aufgezeichneten Bereinigungen
  schedule                  ob und wann Bereinigungen von selbst laufen
  schedule daily|weekly|monthly [EINTRAG...]
                            bereinigt von selbst (ohne Einträge: die angekreuzten)
  schedule off              keine Bereinigungen mehr von selbst

Optionen:
  --password-stdin          das Startpasswort von der Standardeingabe lesen
  -h, --help                diese Hilfe
  -v, --version             die Version

EINTRAG ist eine Nummer oder ein Wort:
%1

Rückgabewert:
  0   erledigt: jeder Eintrag wurde bereinigt
  1   etwas ließ sich nicht entfernen, ein Skript schlug fehl oder eine Eingabe war fehlerhaft
  2   ein Aufruffehler
  75  ein laufender Browser hat einen Eintrag zurückgehalten; schließen Sie ihn und bereinigen Sie erneut
  77  verweigert: als root gestartet oder das Startpasswort wurde nicht angegeben
</translation>
    </message>
    <message>
        <source>Try &quot;purgely --help&quot;.</source>
        <translation>Siehe „purgely --help“.</translation>
    </message>
    <message>
        <source>purgely: the settings file %1 cannot be read; nothing was done.</source>
        <translation>purgely: Die Einstellungsdatei %1 kann nicht gelesen werden; es wurde nichts getan.</translation>
    </message>
    <message>
        <source>purgely: refusing to run as root: Purgely cleans the files of the user who runs it.</source>
        <translation>purgely: Ausführung als root verweigert: Purgely bereinigt die Dateien des Benutzers, der es startet.</translation>
    </message>
    <message>
        <source>Purgely password: </source>
        <translation>Purgely-Passwort: </translation>
    </message>
    <message>
        <source>purgely: a start-up password is set; give it on the terminal or with --password-stdin.</source>
        <translation>purgely: Ein Startpasswort ist gesetzt; geben Sie es im Terminal oder mit --password-stdin ein.</translation>
    </message>
    <message>
        <source>purgely: wrong password.</source>
        <translation>purgely: Falsches Passwort.</translation>
    </message>
    <message>
        <source>purgely: the stored password cannot be checked.</source>
        <translation>purgely: Das gespeicherte Passwort kann nicht geprüft werden.</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>No clean-up run is recorded yet.</source>
        <translation>Es ist noch keine Bereinigung aufgezeichnet.</translation>
    </message>
    <message>
        <source>window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>schedule</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>cleaned</source>
        <translation>bereinigt</translation>
    </message>
    <message>
        <source>some left</source>
        <translation>teils übrig</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>unbekannter Befehl „%1“</translation>
    </message>
    <message>
        <source>an option was given that &quot;%1&quot; does not take</source>
        <translation>„%1“ kennt eine der angegebenen Optionen nicht</translation>
    </message>
    <message>
        <source>&quot;%1&quot; takes no items</source>
        <translation>„%1“ nimmt keine Einträge</translation>
    </message>
    <message>
        <source>give items, --ticked or --all, only one of them</source>
        <translation>geben Sie Einträge, --ticked oder --all an, nur eines davon</translation>
    </message>
    <message>
        <source>give the items to %1</source>
        <translation>geben Sie die Einträge für %1 an</translation>
    </message>
    <message>
        <source>the items ticked at the time</source>
        <translation>die dann angekreuzten Einträge</translation>
    </message>
    <message>
        <source>Clean-ups do not run on their own.</source>
        <translation>Bereinigungen laufen nicht von selbst.</translation>
    </message>
    <message>
        <source>Clean-ups run %1: %2.</source>
        <translation>Bereinigungen laufen %1: %2.</translation>
    </message>
    <message>
        <source>Next run: %1.</source>
        <translation>Nächster Lauf: %1.</translation>
    </message>
    <message>
        <source>Next run: not known (no systemd user instance answers).</source>
        <translation>Nächster Lauf: unbekannt (keine systemd-Benutzerinstanz antwortet).</translation>
    </message>
    <message>
        <source>purgely: &quot;schedule off&quot; takes no items</source>
        <translation>purgely: „schedule off“ nimmt keine Einträge</translation>
    </message>
    <message>
        <source>purgely: unknown schedule &quot;%1&quot;; give daily, weekly, monthly or off</source>
        <translation>purgely: unbekannter Zeitplan „%1“; geben Sie daily, weekly, monthly oder off an</translation>
    </message>
    <message>
        <source>Clean-ups no longer run on their own.</source>
        <translation>Bereinigungen laufen nicht mehr von selbst.</translation>
    </message>
    <message>
        <source>daily</source>
        <translation>täglich</translation>
    </message>
    <message>
        <source>weekly</source>
        <translation>wöchentlich</translation>
    </message>
    <message>
        <source>monthly</source>
        <translation>monatlich</translation>
    </message>
    <message>
        <source>purgely: %1: the script %2 does not say that it can preview; it was not run.</source>
        <translation>purgely: %1: Das Skript %2 gibt nicht an, dass es eine Vorschau kann; es wurde nicht ausgeführt.</translation>
    </message>
    <message>
        <source>purgely: %1 Nothing was changed.</source>
        <translation>purgely: %1 Es wurde nichts geändert.</translation>
    </message>
</context>
<context>
    <name>Failure</name>
    <message>
        <source>Operation not permitted</source>
        <translation>Vorgang nicht zulässig</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Datei oder Ordner nicht gefunden</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>Bad file descriptor</source>
        <translation>Ungültiger Dateideskriptor</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Keine Berechtigung</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Gerät oder Ressource belegt</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Kein Ordner</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Ist ein Ordner</translation>
    </message>
    <message>
        <source>Invalid argument</source>
        <translation>Ungültiges Argument</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Zu viele offene Dateien</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Kein Platz mehr auf dem Gerät</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Dateisystem ist schreibgeschützt</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Dateiname zu lang</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Zu viele Ebenen symbolischer Verknüpfungen</translation>
    </message>
    <message>
        <source>the reason is not known</source>
        <translation>der Grund ist nicht bekannt</translation>
    </message>
</context>
<context>
    <name>FolderListing</name>
    <message>
        <source>the folder does not exist</source>
        <translation>der Ordner existiert nicht</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>die Datei existiert nicht</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
</context>
<context>
    <name>FolderSearch</name>
    <message>
        <source>the folder was moved or replaced while it was searched</source>
        <translation>der Ordner wurde während der Suche verschoben oder ersetzt</translation>
    </message>
</context>
<context>
    <name>ItemWords</name>
    <message>
        <source>unknown item &quot;%1&quot;</source>
        <translation>unbekannter Eintrag „%1“</translation>
    </message>
    <message>
        <source>item &quot;%1&quot; is given twice</source>
        <translation>Eintrag „%1“ ist doppelt angegeben</translation>
    </message>
</context>
<context>
    <name>KeepList</name>
    <message>
        <source>%1 holds a line break, so it cannot stand on a line of the keep list; it cannot be kept.</source>
        <translation>%1 enthält einen Zeilenumbruch und passt daher nicht in eine Zeile der Behalten-Liste; es kann nicht behalten werden.</translation>
    </message>
    <message>
        <source>%1 is not an absolute path, so it cannot be kept.</source>
        <translation>%1 ist kein absoluter Pfad und kann daher nicht behalten werden.</translation>
    </message>
    <message>
        <source>The folder of the keep list %1 cannot be made.</source>
        <translation>Der Ordner der Behalten-Liste %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The keep list %1 is being changed elsewhere; it was not changed.</source>
        <translation>Die Behalten-Liste %1 wird gerade an anderer Stelle geändert; sie wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The keep list %1 could not be written: its lock file cannot be made.</source>
        <translation>Die Behalten-Liste %1 konnte nicht geschrieben werden: Ihre Sperrdatei kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The keep list %1 cannot be read: %2</source>
        <translation>Die Behalten-Liste %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>it is longer than %1 MB</source>
        <translation>sie ist länger als %1 MB</translation>
    </message>
    <message>
        <source>The keep list %1 could not be written: %2</source>
        <translation>Die Behalten-Liste %1 konnte nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>KeptSite</name>
    <message>
        <source>&quot;%1&quot; cannot be kept as a site: a kept site is a host name in lower case ASCII, an IPv4 address or an IPv6 address, without a scheme, path or port.</source>
        <translation>„%1“ kann nicht als Website behalten werden: eine behaltene Website ist ein Hostname in ASCII-Kleinbuchstaben, eine IPv4- oder eine IPv6-Adresse, ohne Schema, Pfad oder Port.</translation>
    </message>
</context>
<context>
    <name>ProcessLauncher</name>
    <message>
        <source>not a readable file in the program&apos;s folder</source>
        <translation>keine lesbare Datei im Programmordner</translation>
    </message>
    <message>
        <source>not found in the program&apos;s folder or on the search path</source>
        <translation>weder im Programmordner noch im Suchpfad gefunden</translation>
    </message>
    <message>
        <source>no text editor was found on the search path</source>
        <translation>im Suchpfad wurde kein Texteditor gefunden</translation>
    </message>
</context>
<context>
    <name>RunRecord</name>
    <message>
        <source>The record folder %1 is a link; nothing was recorded.</source>
        <translation>Der Protokollordner %1 ist eine Verknüpfung; es wurde nichts aufgezeichnet.</translation>
    </message>
    <message>
        <source>The record folder %1 cannot be made.</source>
        <translation>Der Protokollordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The record folder %1 is not a folder that can be written.</source>
        <translation>Der Protokollordner %1 ist kein beschreibbarer Ordner.</translation>
    </message>
    <message>
        <source>The record %1 is a link; it was not read.</source>
        <translation>Das Protokoll %1 ist eine Verknüpfung; es wurde nicht gelesen.</translation>
    </message>
    <message>
        <source>The record %1 cannot be read: %2</source>
        <translation>Das Protokoll %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The record %1 is larger than %2 bytes; move it aside to record runs again.</source>
        <translation>Das Protokoll %1 ist größer als %2 Byte; verschieben Sie es, damit wieder Läufe aufgezeichnet werden.</translation>
    </message>
    <message>
        <source>The record %1 is being written elsewhere; this run was not recorded.</source>
        <translation>Das Protokoll %1 wird gerade anderswo geschrieben; dieser Lauf wurde nicht aufgezeichnet.</translation>
    </message>
    <message>
        <source>The record %1 could not be written: its lock file cannot be made; this run was not recorded.</source>
        <translation>Das Protokoll %1 konnte nicht geschrieben werden: seine Sperrdatei kann nicht angelegt werden; dieser Lauf wurde nicht aufgezeichnet.</translation>
    </message>
</context>
<context>
    <name>SettingDefault</name>
    <message>
        <source>Netscape Navigator Cache</source>
        <translation>Netscape-Navigator-Cache</translation>
    </message>
    <message>
        <source>Microsoft Internet Explorer Cache</source>
        <translation>Microsoft-Internet-Explorer-Cache</translation>
    </message>
    <message>
        <source>Recycle Bin Items</source>
        <translation>Papierkorb</translation>
    </message>
    <message>
        <source>Recent Documents Menu</source>
        <translation>Zuletzt verwendete Dokumente</translation>
    </message>
    <message>
        <source>&apos;Temp&apos; Directory Items</source>
        <translation>Inhalt des Temp-Ordners</translation>
    </message>
    <message>
        <source>Internet Browser Cookies</source>
        <translation>Browser-Cookies</translation>
    </message>
    <message>
        <source>Root Directory Clutter</source>
        <translation>Überreste im Hauptordner</translation>
    </message>
    <message>
        <source>Custom 1</source>
        <translation>Eigener Eintrag 1</translation>
    </message>
    <message>
        <source>Custom 2</source>
        <translation>Eigener Eintrag 2</translation>
    </message>
    <message>
        <source>Delete All (Very Fast)</source>
        <translation>Alles löschen (sehr schnell)</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>SettingsWarning</name>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>The settings file could not be read, so it was moved to &quot;%1&quot;. Purgely goes on with its default settings.</source>
        <translation>Die Einstellungsdatei konnte nicht gelesen werden und wurde daher nach „%1“ verschoben. Purgely arbeitet mit den Standardeinstellungen weiter.</translation>
    </message>
    <message>
        <source>Error!!!</source>
        <translation>Fehler!!!</translation>
    </message>
    <message>
        <source>The setting &quot;%1&quot; could not be saved: %2.</source>
        <translation>Die Einstellung „%1“ konnte nicht gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>The settings %1 could not be saved: %2.</source>
        <translation>Die Einstellungen %1 konnten nicht gespeichert werden: %2.</translation>
    </message>
</context>
<context>
    <name>SkippedFolders</name>
    <message>
        <source>This folder could not be searched:</source>
        <translation>Dieser Ordner konnte nicht durchsucht werden:</translation>
    </message>
    <message>
        <source>These folders could not be searched:</source>
        <translation>Diese Ordner konnten nicht durchsucht werden:</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2.</source>
        <translation>„%1“: %2.</translation>
    </message>
    <message numerus="yes">
        <source>and %n more.</source>
        <translation>
            <numerusform>und %n weiterer.</numerusform>
            <numerusform>und %n weitere.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SystemSummary</name>
    <message>
        <source>(unknown)</source>
        <translation>(unbekannt)</translation>
    </message>
    <message>
        <source>%1.%2 (Build %3)</source>
        <translation>%1.%2 (Build %3)</translation>
    </message>
    <message>
        <source>CPU: </source>
        <translation>Prozessor: </translation>
    </message>
    <message>
        <source>Total Physical Memory: </source>
        <translation>Physischer Speicher gesamt: </translation>
    </message>
    <message>
        <source>Available Physical Memory: </source>
        <translation>Physischer Speicher frei: </translation>
    </message>
    <message>
        <source>Total Virtual Memory: </source>
        <translation>Virtueller Speicher gesamt: </translation>
    </message>
    <message>
        <source>Available Virtual Memory: </source>
        <translation>Virtueller Speicher frei: </translation>
    </message>
</context>
<context>
    <name>SystemdScheduler</name>
    <message>
        <source>The timer&apos;s files in %1 cannot be read.</source>
        <translation>Die Dateien des Zeitgebers in %1 können nicht gelesen werden.</translation>
    </message>
    <message>
        <source>systemctl is not installed</source>
        <translation>systemctl ist nicht installiert</translation>
    </message>
    <message>
        <source>%1 is not Purgely&apos;s; it was left as it is and nothing was changed.</source>
        <translation>%1 stammt nicht von Purgely; die Datei bleibt, wie sie ist, und es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>No systemd user instance runs here (%1); nothing was changed.</source>
        <translation>Hier läuft keine systemd-Benutzerinstanz (%1); es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>systemd cannot start a program at %1; nothing was changed.</source>
        <translation>systemd kann kein Programm unter %1 starten; es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>systemd did not take the schedule: %1</source>
        <translation>systemd hat den Zeitplan nicht übernommen: %1</translation>
    </message>
    <message>
        <source>The timer&apos;s files in %1 could not be removed.</source>
        <translation>Die Dateien des Zeitgebers in %1 konnten nicht entfernt werden.</translation>
    </message>
</context>
<context>
    <name>Toolbar</name>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Check All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation>Alle abwählen</translation>
    </message>
</context>
<context>
    <name>WholeFile</name>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it changed while it was read</source>
        <translation>sie wurde beim Lesen geändert</translation>
    </message>
</context>
<context>
    <name>purgely::AboutWindow</name>
    <message>
        <source>Helvane Purgely
Version %1.%2 (%1.%2.%3)</source>
        <translation>Helvane Purgely
Version %1.%2 (%1.%2.%3)</translation>
    </message>
    <message>
        <source>About Purgely</source>
        <translation>Über Purgely</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Technical support: see &quot;Reporting a problem&quot; in Help, and send the system summary below with your report.</source>
        <translation>Technische Hilfe: siehe „Ein Problem melden“ in der Hilfe; senden Sie die Systemübersicht unten mit Ihrer Meldung.</translation>
    </message>
    <message>
        <source>Error Getting Version Information</source>
        <translation>Fehler beim Abrufen der Versionsinformationen</translation>
    </message>
    <message>
        <source>You found the hidden corner. Thank you for looking this closely: Purgely was made for people who care about the corners nobody else looks into.</source>
        <translation>Sie haben die versteckte Ecke gefunden. Danke, dass Sie so genau hinsehen: Purgely wurde für Menschen gemacht, denen die Ecken wichtig sind, in die sonst niemand schaut.</translation>
    </message>
    <message>
        <source>Wow, an easter egg!</source>
        <translation>Oh, ein Osterei!</translation>
    </message>
</context>
<context>
    <name>purgely::DriveList</name>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
</context>
<context>
    <name>purgely::EnterPasswordWindow</name>
    <message>
        <source>Enter Your Password!</source>
        <translation>Passwort eingeben!</translation>
    </message>
    <message>
        <source>Please enter your password here:</source>
        <translation>Bitte geben Sie hier Ihr Passwort ein:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>The password you entered is not correct. Please try again.</source>
        <translation>Das eingegebene Passwort ist nicht richtig. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Error!!!</source>
        <translation>Fehler!!!</translation>
    </message>
    <message>
        <source>The stored password cannot be checked: it asks for more memory or time than Purgely allows, or it is damaged. The program cannot be entered.</source>
        <translation>Das gespeicherte Passwort kann nicht geprüft werden: Es verlangt mehr Speicher oder Zeit, als Purgely zulässt, oder es ist beschädigt. Das Programm kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>You cannot enter the program without a password. Sorry!</source>
        <translation>Ohne Passwort können Sie das Programm nicht öffnen. Tut uns leid!</translation>
    </message>
    <message>
        <source>Uh-oh!</source>
        <translation>Hoppla!</translation>
    </message>
</context>
<context>
    <name>purgely::FinderWindow</name>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Find Temporary Files </source>
        <translation>Temporäre Dateien finden </translation>
    </message>
    <message>
        <source>Search Criteria:</source>
        <translation>Suchmuster:</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>&amp;Files Found:</source>
        <translation>&amp;Gefundene Dateien:</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation>Anleitung</translation>
    </message>
    <message>
        <source>Click &quot;Search&quot; to find all temporary files on a drive. Repeat this process for any number of drives. To delete the file, click on the file in the found box and click the &quot;Delete&quot; button.</source>
        <translation>Klicken Sie auf „Suchen“, um alle temporären Dateien auf einem Laufwerk zu finden. Wiederholen Sie das für beliebig viele Laufwerke. Um eine Datei zu löschen, klicken Sie sie in der Trefferliste an und dann auf „Löschen“.</translation>
    </message>
    <message>
        <source>You&apos;ve filled the list box. Abandoning search...</source>
        <translation>Die Liste ist voll. Die Suche wird abgebrochen …</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be deleted: %2.</source>
        <translation>Die Datei „%1“ kann nicht gelöscht werden: %2.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was not deleted: a folder on its path was moved or replaced since the search.</source>
        <translation>Die Datei „%1“ wurde nicht gelöscht: Ein Ordner auf ihrem Pfad wurde seit der Suche verschoben oder ersetzt.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was not deleted: another file has taken its name since the search.</source>
        <translation>Die Datei „%1“ wurde nicht gelöscht: Seit der Suche trägt eine andere Datei ihren Namen.</translation>
    </message>
    <message>
        <source>The working folder cannot be shown: %1.</source>
        <translation>Der Arbeitsordner kann nicht angezeigt werden: %1.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be shown: %2.</source>
        <translation>Der Ordner „%1“ kann nicht angezeigt werden: %2.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be opened: %2.</source>
        <translation>Der Ordner „%1“ kann nicht geöffnet werden: %2.</translation>
    </message>
</context>
<context>
    <name>purgely::HelpWindow</name>
    <message>
        <source>Help Files for Purgely</source>
        <translation>Hilfe zu Purgely</translation>
    </message>
    <message>
        <source>Help document</source>
        <translation>Hilfedokument</translation>
    </message>
    <message>
        <source>The help document &quot;%1&quot; could not be read from %2: %3.</source>
        <translation>Das Hilfedokument „%1“ konnte nicht aus %2 gelesen werden: %3.</translation>
    </message>
</context>
<context>
    <name>purgely::HistoryWindow</name>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>A script failed</source>
        <translation>Ein Skript ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>A script is missing</source>
        <translation>Ein Skript fehlt</translation>
    </message>
    <message>
        <source>A script refused to run</source>
        <translation>Ein Skript hat die Ausführung verweigert</translation>
    </message>
    <message>
        <source>Some files could not be removed</source>
        <translation>Manche Dateien ließen sich nicht entfernen</translation>
    </message>
    <message>
        <source>A browser was running</source>
        <translation>Ein Browser lief</translation>
    </message>
    <message>
        <source>Cleaned</source>
        <translation>Bereinigt</translation>
    </message>
    <message>
        <source>Clean-up History</source>
        <translation>Verlauf der Bereinigungen</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Started by</source>
        <translation>Gestartet über</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>Freed</source>
        <translation>Freigegeben</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Clean-up runs</source>
        <translation>Bereinigungsläufe</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>No clean-up run is recorded yet.</source>
        <translation>Es ist noch keine Bereinigung aufgezeichnet.</translation>
    </message>
</context>
<context>
    <name>purgely::ItemEditor</name>
    <message>
        <source>Check Box Options</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>Items:</source>
        <translation>Liste:</translation>
    </message>
    <message>
        <source>New Name:</source>
        <translation>Neuer Name:</translation>
    </message>
    <message>
        <source>Batch File Command:</source>
        <translation>Befehl des Skripts:</translation>
    </message>
    <message>
        <source>&amp;Edit Selected Batch File</source>
        <translation>Skriptdatei &amp;bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Restore Defaults</source>
        <translation>&amp;Standardwerte</translation>
    </message>
    <message>
        <source>The batch file &quot;%1&quot; could not be shown: %2.</source>
        <translation>Die Skriptdatei „%1“ konnte nicht angezeigt werden: %2.</translation>
    </message>
    <message>
        <source>Error!!!</source>
        <translation>Fehler!!!</translation>
    </message>
    <message>
        <source>The batch file &quot;%1&quot; could not be opened for editing: %2.</source>
        <translation>Die Skriptdatei „%1“ konnte nicht zum Bearbeiten geöffnet werden: %2.</translation>
    </message>
</context>
<context>
    <name>purgely::ItemMenu</name>
    <message>
        <source>Menu of %1</source>
        <translation>Menü von %1</translation>
    </message>
    <message>
        <source>&amp;Preview...</source>
        <translation>&amp;Vorschau …</translation>
    </message>
    <message>
        <source>&amp;History...</source>
        <translation>&amp;Verlauf...</translation>
    </message>
</context>
<context>
    <name>purgely::MainWindow</name>
    <message>
        <source>Instructions: Select your items and then press &apos;Continue&apos; on the toolbar.</source>
        <translation>Anleitung: Wählen Sie Ihre Einträge aus und klicken Sie dann in der Werkzeugleiste auf „Weiter“.</translation>
    </message>
    <message>
        <source>More Options</source>
        <translation>Weitere Optionen</translation>
    </message>
    <message>
        <source>Select the Options to Delete</source>
        <translation>Zu löschende Einträge wählen</translation>
    </message>
    <message>
        <source>Search Drives for Temporary Files</source>
        <translation>Laufwerke nach temporären Dateien durchsuchen</translation>
    </message>
    <message>
        <source>Date Of Last Purgely</source>
        <translation>Letzte Bereinigung</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Purgely Options</source>
        <translation>Purgely-Optionen</translation>
    </message>
    <message>
        <source>You must check at least one item to cleanup the temporary files on your system.</source>
        <translation>Wählen Sie mindestens einen Eintrag aus, um die temporären Dateien auf Ihrem System zu bereinigen.</translation>
    </message>
    <message>
        <source>Error!!!</source>
        <translation>Fehler!!!</translation>
    </message>
</context>
<context>
    <name>purgely::OptionsDialog</name>
    <message>
        <source>Purgely Options</source>
        <translation>Purgely-Optionen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>C&amp;ancel</source>
        <translation>Abb&amp;rechen</translation>
    </message>
    <message>
        <source>Program Options</source>
        <translation>Programmoptionen</translation>
    </message>
    <message>
        <source>Save Settings After Cleanup</source>
        <translation>Auswahl nach der Bereinigung speichern</translation>
    </message>
    <message>
        <source>Disable Startup Splash Screen</source>
        <translation>Startbildschirm nicht anzeigen</translation>
    </message>
    <message>
        <source>Confirm Deletion</source>
        <translation>Löschen bestätigen</translation>
    </message>
    <message>
        <source>Password Protected</source>
        <translation>Passwortschutz</translation>
    </message>
    <message>
        <source>&amp;Change...</source>
        <translation>Ä&amp;ndern …</translation>
    </message>
    <message>
        <source>&amp;Setup Wizard</source>
        <translation>&amp;Einrichtung</translation>
    </message>
    <message>
        <source>This file &lt;setupwiz.exe&gt; is not included with this release. Sorry!</source>
        <translation>Die Datei &lt;setupwiz.exe&gt; ist in dieser Ausgabe nicht enthalten. Tut uns leid!</translation>
    </message>
    <message>
        <source>Error!!!</source>
        <translation>Fehler!!!</translation>
    </message>
    <message>
        <source>Clean up automatically:</source>
        <translation>Automatisch bereinigen:</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <source>The other options were saved, but clean-ups could not be scheduled:

%1</source>
        <translation>Die übrigen Optionen wurden gespeichert, aber die Bereinigungen konnten nicht geplant werden:

%1</translation>
    </message>
</context>
<context>
    <name>purgely::PasswordDialog</name>
    <message>
        <source>Change/Add Password</source>
        <translation>Passwort ändern/festlegen</translation>
    </message>
    <message>
        <source>Enter Password:</source>
        <translation>Passwort eingeben:</translation>
    </message>
    <message>
        <source>Enter Again For Verification:</source>
        <translation>Zur Bestätigung wiederholen:</translation>
    </message>
    <message>
        <source>Note: Only a one-way hash of this password is stored.</source>
        <translation>Hinweis: Gespeichert wird nur ein Einweg-Hash dieses Passworts.</translation>
    </message>
    <message>
        <source>&amp;Change</source>
        <translation>Ä&amp;ndern</translation>
    </message>
    <message>
        <source>C&amp;ancel</source>
        <translation>Abb&amp;rechen</translation>
    </message>
    <message>
        <source>Your two passwords don&apos;t match. Try again.</source>
        <translation>Die beiden Passwörter stimmen nicht überein. Versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Error!!!</source>
        <translation>Fehler!!!</translation>
    </message>
    <message>
        <source>Your password has been successfully changed.</source>
        <translation>Ihr Passwort wurde geändert.</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>Your password could not be stored: there was not enough memory to protect it.</source>
        <translation>Ihr Passwort konnte nicht gespeichert werden: Es war nicht genug Speicher frei, um es zu schützen.</translation>
    </message>
</context>
<context>
    <name>purgely::PreviewModel</name>
    <message>
        <source>Will be removed</source>
        <translation>Wird entfernt</translation>
    </message>
    <message>
        <source>Kept: on the keep list</source>
        <translation>Bleibt: auf der Behalten-Liste</translation>
    </message>
    <message>
        <source>Kept with a folder above it</source>
        <translation>Bleibt mit einem Ordner darüber</translation>
    </message>
    <message>
        <source>Stays: something below it is kept</source>
        <translation>Bleibt: etwas darunter wird behalten</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>(the keep list is being saved)</source>
        <translation>(die Behalten-Liste wird gespeichert)</translation>
    </message>
</context>
<context>
    <name>purgely::PreviewWindow</name>
    <message>
        <source>Listing</source>
        <translation>Auflistung</translation>
    </message>
    <message>
        <source>Paths to remove</source>
        <translation>Zu entfernende Pfade</translation>
    </message>
    <message>
        <source>Ticked paths will be removed. Untick a path, with Space or a click, to keep it.</source>
        <translation>Markierte Pfade werden entfernt. Entfernen Sie die Markierung eines Pfads mit der Leertaste oder einem Klick, um ihn zu behalten.</translation>
    </message>
    <message>
        <source>&amp;Paths the clean-up would remove (untick to keep):</source>
        <translation>&amp;Pfade, die die Bereinigung entfernen würde (Markierung entfernen zum Behalten):</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Summe</translation>
    </message>
    <message>
        <source>Keep list</source>
        <translation>Behalten-Liste</translation>
    </message>
    <message>
        <source>The script wrote no messages.</source>
        <translation>Das Skript hat keine Meldungen ausgegeben.</translation>
    </message>
    <message>
        <source>Messages from the script</source>
        <translation>Meldungen des Skripts</translation>
    </message>
    <message>
        <source>&amp;Messages from the script:</source>
        <translation>&amp;Meldungen des Skripts:</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Preview - %1</source>
        <translation>Vorschau – %1</translation>
    </message>
    <message>
        <source>The script %1 is missing from the program&apos;s folder (%2) or cannot be read.</source>
        <translation>Das Skript %1 fehlt im Programmordner (%2) oder kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Listing what %1 would remove...</source>
        <translation>Auflisten, was %1 entfernen würde …</translation>
    </message>
    <message>
        <source>(further messages were left out)</source>
        <translation>(weitere Meldungen wurden ausgelassen)</translation>
    </message>
    <message>
        <source>The script %1 stopped before it finished.</source>
        <translation>Das Skript %1 hat vor dem Ende angehalten.</translation>
    </message>
    <message>
        <source>Some of its list could not be read and is not shown.</source>
        <translation>Ein Teil seiner Liste konnte nicht gelesen werden und wird nicht angezeigt.</translation>
    </message>
    <message>
        <source>Nothing to remove.</source>
        <translation>Nichts zu entfernen.</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Fertig.</translation>
    </message>
    <message>
        <source>the browser</source>
        <translation>der Browser</translation>
    </message>
    <message>
        <source>%1 is running, so its files are not listed. Close %1 and preview again.</source>
        <translation>%1 läuft, daher werden seine Dateien nicht aufgelistet. Schließen Sie %1 und rufen Sie die Vorschau erneut auf.</translation>
    </message>
    <message>
        <source>The script refused to run: %1</source>
        <translation>Das Skript hat die Ausführung verweigert: %1</translation>
    </message>
    <message>
        <source>The script ended with status %1; its messages are below.</source>
        <translation>Das Skript endete mit Status %1; seine Meldungen stehen unten.</translation>
    </message>
    <message>
        <source>The script %1 could not be started: %2</source>
        <translation>Das Skript %1 konnte nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>To remove: %1, %2</source>
        <translation>Zu entfernen: %1, %2</translation>
    </message>
    <message>
        <source>kept: %1, %2</source>
        <translation>behalten: %1, %2</translation>
    </message>
    <message>
        <source>(so far)</source>
        <translation>(bisher)</translation>
    </message>
    <message numerus="yes">
        <source>%Ln entries</source>
        <translation>
            <numerusform>%Ln Eintrag</numerusform>
            <numerusform>%Ln Einträge</numerusform>
        </translation>
    </message>
    <message>
        <source>The script %1 offers no preview (it does not say at its head, with the line &quot;%2&quot;, that it knows the option %3), so it was not run and nothing was removed.</source>
        <translation>Das Skript %1 bietet keine Vorschau (es sagt in seinem Kopf nicht mit der Zeile „%2“, dass es die Option %3 kennt), daher wurde es nicht ausgeführt und nichts entfernt.</translation>
    </message>
    <message>
        <source>The script refused to run; its messages are below.</source>
        <translation>Das Skript hat die Ausführung verweigert; seine Meldungen stehen unten.</translation>
    </message>
    <message>
        <source>it cleans the files of the user who runs it and was run as root.</source>
        <translation>es bereinigt die Dateien des Benutzers, der es startet, und wurde als root gestartet.</translation>
    </message>
    <message>
        <source>its helper purgely-sweep is missing; reinstall Purgely.</source>
        <translation>sein Hilfsprogramm purgely-sweep fehlt; installieren Sie Purgely neu.</translation>
    </message>
    <message>
        <source>your home folder is not a folder owned by you.</source>
        <translation>Ihr persönlicher Ordner gehört nicht Ihnen.</translation>
    </message>
    <message>
        <source>the keep list %1 cannot be read.</source>
        <translation>die Behalten-Liste %1 kann nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>purgely::ProgressDialog</name>
    <message>
        <source>Progress...</source>
        <translation>Fortschritt …</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>&amp;Done</source>
        <translation>&amp;Fertig</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Click on &apos;Start&apos; to start your cleanup operation. To abort, press &apos;Cancel&apos;.</source>
        <translation>Klicken Sie auf „Start“, um die Bereinigung zu beginnen. Zum Abbrechen klicken Sie auf „Abbrechen“.</translation>
    </message>
    <message>
        <source>Are you sure you want to cleanup the files on your system?</source>
        <translation>Möchten Sie die Dateien auf Ihrem System wirklich bereinigen?</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Bestätigung</translation>
    </message>
    <message>
        <source>Nothing was cleaned up: no batch file was started. To close this window, click &apos;Done&apos;.</source>
        <translation>Es wurde nichts bereinigt: Keine Skriptdatei wurde gestartet. Klicken Sie auf „Fertig“, um dieses Fenster zu schließen.</translation>
    </message>
    <message>
        <source>You are now done your cleanup operation. To exit, click &apos;Done&apos; and then click &apos;Exit&apos; on the main window.</source>
        <translation>Die Bereinigung ist abgeschlossen. Zum Beenden klicken Sie auf „Fertig“ und dann im Hauptfenster auf „Beenden“.</translation>
    </message>
    <message>
        <source>These batch files could not be started, so their items were not cleaned up:

%1</source>
        <translation>Diese Skriptdateien konnten nicht gestartet werden; ihre Einträge wurden daher nicht bereinigt:

%1</translation>
    </message>
    <message>
        <source>

Nothing was cleaned up, so the date of the last cleanup is not changed.</source>
        <translation>

Es wurde nichts bereinigt; das Datum der letzten Bereinigung bleibt daher unverändert.</translation>
    </message>
    <message>
        <source>Error!!!</source>
        <translation>Fehler!!!</translation>
    </message>
</context>
<context>
    <name>purgely::RichTextBox</name>
    <message>
        <source>Loading &quot;%1&quot;...</source>
        <translation>„%1“ wird geladen …</translation>
    </message>
    <message>
        <source>[The rest of this file is not shown: it is larger than %1 KB.]</source>
        <translation>[Der Rest dieser Datei wird nicht angezeigt: Sie ist größer als %1 KB.]</translation>
    </message>
</context>
<context>
    <name>purgely::SiteList</name>
    <message>
        <source>Site</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Cookies</source>
        <translation>Cookies</translation>
    </message>
    <message>
        <source>Sites with cookies</source>
        <translation>Websites mit Cookies</translation>
    </message>
    <message>
        <source>A ticked site&apos;s cookies will be removed. Untick a site, with Space or a click, to stay signed in to it.</source>
        <translation>Die Cookies einer markierten Website werden entfernt. Entfernen Sie die Markierung einer Website mit der Leertaste oder einem Klick, um bei ihr angemeldet zu bleiben.</translation>
    </message>
    <message>
        <source>S&amp;ites with cookies (untick to stay signed in):</source>
        <translation>&amp;Websites mit Cookies (Markierung entfernen, um angemeldet zu bleiben):</translation>
    </message>
    <message numerus="yes">
        <source>%n cookie(s)</source>
        <translation>
            <numerusform>%n Cookie</numerusform>
            <numerusform>%n Cookies</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 stays kept: the keep list keeps all of %2. Tick %2 to let their cookies go.</source>
        <translation>%1 bleibt behalten: die Behalten-Liste behält %2 ganz. Markieren Sie %2, damit ihre Cookies entfernt werden.</translation>
    </message>
</context>
<context>
    <name>purgely::rtf::LayoutBounds</name>
    <message>
        <source>[The rest of this document is not shown: it is too long to lay out.]</source>
        <translation>[Der Rest dieses Dokuments wird nicht angezeigt: Es ist zu lang für die Darstellung.]</translation>
    </message>
</context>
</TS>
