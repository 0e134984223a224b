<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>BoundedFile</name>
    <message>
        <source>it is a folder, not a file</source>
        <translation>c&apos;est un dossier, pas un fichier</translation>
    </message>
    <message>
        <source>it is a pipe, not a regular file</source>
        <translation>c&apos;est un tube, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is a device, not a regular file</source>
        <translation>c&apos;est un périphérique, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is a socket, not a regular file</source>
        <translation>c&apos;est un socket, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>le fichier n&apos;existe pas</translation>
    </message>
</context>
<context>
    <name>Command</name>
    <message numerus="yes">
        <source>%n entries</source>
        <translation>
            <numerusform>%n entrée</numerusform>
            <numerusform>%n entrées</numerusform>
        </translation>
    </message>
    <message>
        <source>removed %1, freed %2</source>
        <translation>%1 supprimées, %2 libérés</translation>
    </message>
    <message>
        <source>removed %1, freed %2; some could not be removed</source>
        <translation>%1 supprimées, %2 libérés ; certaines n’ont pas pu être supprimées</translation>
    </message>
    <message>
        <source>left: the browser is running</source>
        <translation>laissé : le navigateur est ouvert</translation>
    </message>
    <message>
        <source>left: its script refused to run</source>
        <translation>laissé : son script a refusé de s’exécuter</translation>
    </message>
    <message>
        <source>left: its script is missing</source>
        <translation>laissé : son script est absent</translation>
    </message>
    <message>
        <source>left: its script failed</source>
        <translation>laissé : son script a échoué</translation>
    </message>
    <message>
        <source>purgely: %1: the script %2 is missing.</source>
        <translation>purgely : %1 : le script %2 est absent.</translation>
    </message>
    <message>
        <source>Total: %1 would be removed, %2.</source>
        <translation>Total : %1 seraient supprimées, %2.</translation>
    </message>
    <message>
        <source>purgely: no item is ticked in the saved selection; nothing was cleaned.</source>
        <translation>purgely : aucun élément n’est coché dans la sélection enregistrée ; rien n’a été nettoyé.</translation>
    </message>
    <message>
        <source>Total: removed %1, freed %2.</source>
        <translation>Total : %1 supprimées, %2 libérés.</translation>
    </message>
    <message>
        <source>purgely: %1</source>
        <translation>purgely : %1</translation>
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
        <translation>Utilisation : purgely [COMMANDE [OPTION...] [ÉLÉMENT...]]
Sans commande, Purgely ouvre sa fenêtre.

Commandes :
  list                      les éléments : numéro, mot, coché, script, nom
  preview ÉLÉMENT...        ce que chaque élément supprimerait, et un total
      --null                les enregistrements machine des scripts, inchangés
  clean ÉLÉMENT...          lance les scripts des éléments l’un après l’autre
      --ticked              les éléments cochés dans la sélection enregistrée
      --all                 tout supprimer (élément 10)
  history                   les nettoyages enregistrés
  schedule                  si les nettoyages se lancent d’eux-mêmes, et quand
  schedule daily|weekly|monthly [ÉLÉMENT...]
                            nettoie de lui-même (sans éléments : les éléments cochés)
  schedule off              plus de nettoyages automatiques

Options :
  --password-stdin          lire le mot de passe de démarrage sur l’entrée standard
  -h, --help                cette aide
  -v, --version             la version

ÉLÉMENT est un numéro ou un mot :
%1

Code de sortie :
  0   terminé : chaque élément a été nettoyé
  1   quelque chose n’a pas pu être supprimé, un script a échoué ou une saisie était incorrecte
  2   une erreur d’utilisation
  75  un navigateur ouvert a retenu un élément ; fermez-le et nettoyez de nouveau
  77  refusé : lancé en tant que root, ou le mot de passe de démarrage n’a pas été donné
</translation>
    </message>
    <message>
        <source>Try &quot;purgely --help&quot;.</source>
        <translation>Essayez « purgely --help ».</translation>
    </message>
    <message>
        <source>purgely: the settings file %1 cannot be read; nothing was done.</source>
        <translation>purgely : le fichier de réglages %1 ne peut pas être lu ; rien n’a été fait.</translation>
    </message>
    <message>
        <source>purgely: refusing to run as root: Purgely cleans the files of the user who runs it.</source>
        <translation>purgely : refus de s’exécuter en tant que root : Purgely nettoie les fichiers de l’utilisateur qui le lance.</translation>
    </message>
    <message>
        <source>Purgely password: </source>
        <translation>Mot de passe de Purgely : </translation>
    </message>
    <message>
        <source>purgely: a start-up password is set; give it on the terminal or with --password-stdin.</source>
        <translation>purgely : un mot de passe de démarrage est défini ; saisissez-le dans le terminal ou avec --password-stdin.</translation>
    </message>
    <message>
        <source>purgely: wrong password.</source>
        <translation>purgely : mot de passe incorrect.</translation>
    </message>
    <message>
        <source>purgely: the stored password cannot be checked.</source>
        <translation>purgely : le mot de passe enregistré ne peut pas être vérifié.</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>no</source>
        <translation>non</translation>
    </message>
    <message>
        <source>No clean-up run is recorded yet.</source>
        <translation>Aucun nettoyage n’est encore enregistré.</translation>
    </message>
    <message>
        <source>window</source>
        <translation>fenêtre</translation>
    </message>
    <message>
        <source>command</source>
        <translation>commande</translation>
    </message>
    <message>
        <source>schedule</source>
        <translation>planning</translation>
    </message>
    <message>
        <source>cleaned</source>
        <translation>nettoyé</translation>
    </message>
    <message>
        <source>some left</source>
        <translation>incomplet</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>commande inconnue « %1 »</translation>
    </message>
    <message>
        <source>an option was given that &quot;%1&quot; does not take</source>
        <translation>une option donnée n’est pas acceptée par « %1 »</translation>
    </message>
    <message>
        <source>&quot;%1&quot; takes no items</source>
        <translation>« %1 » n’accepte pas d’éléments</translation>
    </message>
    <message>
        <source>give items, --ticked or --all, only one of them</source>
        <translation>donnez des éléments, --ticked ou --all, un seul des trois</translation>
    </message>
    <message>
        <source>give the items to %1</source>
        <translation>donnez les éléments à %1</translation>
    </message>
    <message>
        <source>the items ticked at the time</source>
        <translation>les éléments cochés à ce moment-là</translation>
    </message>
    <message>
        <source>Clean-ups do not run on their own.</source>
        <translation>Les nettoyages ne se lancent pas d’eux-mêmes.</translation>
    </message>
    <message>
        <source>Clean-ups run %1: %2.</source>
        <translation>Les nettoyages se lancent %1 : %2.</translation>
    </message>
    <message>
        <source>Next run: %1.</source>
        <translation>Prochain lancement : %1.</translation>
    </message>
    <message>
        <source>Next run: not known (no systemd user instance answers).</source>
        <translation>Prochain lancement : inconnu (aucune instance utilisateur de systemd ne répond).</translation>
    </message>
    <message>
        <source>purgely: &quot;schedule off&quot; takes no items</source>
        <translation>purgely : « schedule off » n’accepte pas d’éléments</translation>
    </message>
    <message>
        <source>purgely: unknown schedule &quot;%1&quot;; give daily, weekly, monthly or off</source>
        <translation>purgely : planning inconnu « %1 » ; donnez daily, weekly, monthly ou off</translation>
    </message>
    <message>
        <source>Clean-ups no longer run on their own.</source>
        <translation>Les nettoyages ne se lancent plus d’eux-mêmes.</translation>
    </message>
    <message>
        <source>daily</source>
        <translation>chaque jour</translation>
    </message>
    <message>
        <source>weekly</source>
        <translation>chaque semaine</translation>
    </message>
    <message>
        <source>monthly</source>
        <translation>chaque mois</translation>
    </message>
    <message>
        <source>purgely: %1: the script %2 does not say that it can preview; it was not run.</source>
        <translation>purgely : %1 : le script %2 n’indique pas qu’il sait afficher un aperçu ; il n’a pas été lancé.</translation>
    </message>
    <message>
        <source>purgely: %1 Nothing was changed.</source>
        <translation>purgely : %1 Rien n’a été modifié.</translation>
    </message>
</context>
<context>
    <name>Failure</name>
    <message>
        <source>Operation not permitted</source>
        <translation>Opération non permise</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Aucun fichier ou dossier de ce nom</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Erreur d&apos;entrée/sortie</translation>
    </message>
    <message>
        <source>Bad file descriptor</source>
        <translation>Mauvais descripteur de fichier</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permission refusée</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Périphérique ou ressource occupé</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>N&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Est un dossier</translation>
    </message>
    <message>
        <source>Invalid argument</source>
        <translation>Argument invalide</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Trop de fichiers ouverts</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Plus d&apos;espace disponible sur le périphérique</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Système de fichiers en lecture seule</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Nom de fichier trop long</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Trop de niveaux de liens symboliques</translation>
    </message>
    <message>
        <source>the reason is not known</source>
        <translation>la raison n&apos;est pas connue</translation>
    </message>
</context>
<context>
    <name>FolderListing</name>
    <message>
        <source>the folder does not exist</source>
        <translation>le dossier n&apos;existe pas</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>le fichier n&apos;existe pas</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>c&apos;est un dossier</translation>
    </message>
</context>
<context>
    <name>FolderSearch</name>
    <message>
        <source>the folder was moved or replaced while it was searched</source>
        <translation>le dossier a été déplacé ou remplacé pendant la recherche</translation>
    </message>
</context>
<context>
    <name>ItemWords</name>
    <message>
        <source>unknown item &quot;%1&quot;</source>
        <translation>élément inconnu « %1 »</translation>
    </message>
    <message>
        <source>item &quot;%1&quot; is given twice</source>
        <translation>l’élément « %1 » est donné deux fois</translation>
    </message>
</context>
<context>
    <name>KeepList</name>
    <message>
        <source>%1 holds a line break, so it cannot stand on a line of the keep list; it cannot be kept.</source>
        <translation>%1 contient un saut de ligne et ne peut donc pas tenir sur une ligne de la liste à conserver&#xa0;; il ne peut pas être conservé.</translation>
    </message>
    <message>
        <source>%1 is not an absolute path, so it cannot be kept.</source>
        <translation>%1 n&apos;est pas un chemin absolu et ne peut donc pas être conservé.</translation>
    </message>
    <message>
        <source>The folder of the keep list %1 cannot be made.</source>
        <translation>Le dossier de la liste à conserver %1 ne peut pas être créé.</translation>
    </message>
    <message>
        <source>The keep list %1 is being changed elsewhere; it was not changed.</source>
        <translation>La liste à conserver %1 est en cours de modification ailleurs&#xa0;; elle n&apos;a pas été modifiée.</translation>
    </message>
    <message>
        <source>The keep list %1 could not be written: its lock file cannot be made.</source>
        <translation>La liste à conserver %1 n&apos;a pas pu être écrite&#xa0;: son fichier de verrou ne peut pas être créé.</translation>
    </message>
    <message>
        <source>The keep list %1 cannot be read: %2</source>
        <translation>La liste à conserver %1 ne peut pas être lue&#xa0;: %2</translation>
    </message>
    <message>
        <source>it is longer than %1 MB</source>
        <translation>elle dépasse %1 Mo</translation>
    </message>
    <message>
        <source>The keep list %1 could not be written: %2</source>
        <translation>La liste à conserver %1 n&apos;a pas pu être écrite&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>KeptSite</name>
    <message>
        <source>&quot;%1&quot; cannot be kept as a site: a kept site is a host name in lower case ASCII, an IPv4 address or an IPv6 address, without a scheme, path or port.</source>
        <translation>«&#xa0;%1&#xa0;» ne peut pas être conservé comme site&#xa0;: un site conservé est un nom d&apos;hôte en minuscules ASCII, une adresse IPv4 ou une adresse IPv6, sans schéma, chemin ni port.</translation>
    </message>
</context>
<context>
    <name>ProcessLauncher</name>
    <message>
        <source>not a readable file in the program&apos;s folder</source>
        <translation>pas un fichier lisible dans le dossier du programme</translation>
    </message>
    <message>
        <source>not found in the program&apos;s folder or on the search path</source>
        <translation>introuvable dans le dossier du programme et dans le chemin de recherche</translation>
    </message>
    <message>
        <source>no text editor was found on the search path</source>
        <translation>aucun éditeur de texte n&apos;a été trouvé dans le chemin de recherche</translation>
    </message>
</context>
<context>
    <name>RunRecord</name>
    <message>
        <source>The record folder %1 is a link; nothing was recorded.</source>
        <translation>Le dossier du journal %1 est un lien ; rien n’a été enregistré.</translation>
    </message>
    <message>
        <source>The record folder %1 cannot be made.</source>
        <translation>Le dossier du journal %1 ne peut pas être créé.</translation>
    </message>
    <message>
        <source>The record folder %1 is not a folder that can be written.</source>
        <translation>Le dossier du journal %1 n’est pas un dossier accessible en écriture.</translation>
    </message>
    <message>
        <source>The record %1 is a link; it was not read.</source>
        <translation>Le journal %1 est un lien ; il n’a pas été lu.</translation>
    </message>
    <message>
        <source>The record %1 cannot be read: %2</source>
        <translation>Le journal %1 ne peut pas être lu : %2</translation>
    </message>
    <message>
        <source>The record %1 is larger than %2 bytes; move it aside to record runs again.</source>
        <translation>Le journal %1 dépasse %2 octets ; déplacez-le pour que les nettoyages soient de nouveau enregistrés.</translation>
    </message>
    <message>
        <source>The record %1 is being written elsewhere; this run was not recorded.</source>
        <translation>Le journal %1 est en cours d’écriture ailleurs ; ce nettoyage n’a pas été enregistré.</translation>
    </message>
    <message>
        <source>The record %1 could not be written: its lock file cannot be made; this run was not recorded.</source>
        <translation>Le journal %1 n’a pas pu être écrit : son fichier de verrou ne peut pas être créé ; ce nettoyage n’a pas été enregistré.</translation>
    </message>
</context>
<context>
    <name>SettingDefault</name>
    <message>
        <source>Netscape Navigator Cache</source>
        <translation>Cache de Netscape Navigator</translation>
    </message>
    <message>
        <source>Microsoft Internet Explorer Cache</source>
        <translation>Cache de Microsoft Internet Explorer</translation>
    </message>
    <message>
        <source>Recycle Bin Items</source>
        <translation>Corbeille</translation>
    </message>
    <message>
        <source>Recent Documents Menu</source>
        <translation>Documents récents</translation>
    </message>
    <message>
        <source>&apos;Temp&apos; Directory Items</source>
        <translation>Contenu du dossier «&#xa0;Temp&#xa0;»</translation>
    </message>
    <message>
        <source>Internet Browser Cookies</source>
        <translation>Cookies des navigateurs</translation>
    </message>
    <message>
        <source>Root Directory Clutter</source>
        <translation>Fichiers superflus du dossier racine</translation>
    </message>
    <message>
        <source>Custom 1</source>
        <translation>Personnalisé 1</translation>
    </message>
    <message>
        <source>Custom 2</source>
        <translation>Personnalisé 2</translation>
    </message>
    <message>
        <source>Delete All (Very Fast)</source>
        <translation>Tout supprimer (très rapide)</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnue</translation>
    </message>
</context>
<context>
    <name>SettingsWarning</name>
    <message>
        <source>%1 and %2</source>
        <translation>%1 et %2</translation>
    </message>
    <message>
        <source>The settings file could not be read, so it was moved to &quot;%1&quot;. Purgely goes on with its default settings.</source>
        <translation>Le fichier de réglages n&apos;a pas pu être lu, il a donc été déplacé vers «&#xa0;%1&#xa0;». Purgely continue avec ses réglages par défaut.</translation>
    </message>
    <message>
        <source>Error!!!</source>
        <translation>Erreur&#xa0;!!!</translation>
    </message>
    <message>
        <source>The setting &quot;%1&quot; could not be saved: %2.</source>
        <translation>Le réglage «&#xa0;%1&#xa0;» n&apos;a pas pu être enregistré&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The settings %1 could not be saved: %2.</source>
        <translation>Les réglages %1 n&apos;ont pas pu être enregistrés&#xa0;: %2.</translation>
    </message>
</context>
<context>
    <name>SkippedFolders</name>
    <message>
        <source>This folder could not be searched:</source>
        <translation>Ce dossier n&apos;a pas pu être parcouru&#xa0;:</translation>
    </message>
    <message>
        <source>These folders could not be searched:</source>
        <translation>Ces dossiers n&apos;ont pas pu être parcourus&#xa0;:</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2.</source>
        <translation>«&#xa0;%1&#xa0;»&#xa0;: %2.</translation>
    </message>
    <message numerus="yes">
        <source>and %n more.</source>
        <translation>
            <numerusform>et %n autre.</numerusform>
            <numerusform>et %n autres.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SystemSummary</name>
    <message>
        <source>(unknown)</source>
        <translation>(inconnu)</translation>
    </message>
    <message>
        <source>%1.%2 (Build %3)</source>
        <translation>%1.%2 (build %3)</translation>
    </message>
    <message>
        <source>CPU: </source>
        <translation>Processeur&#xa0;: </translation>
    </message>
    <message>
        <source>Total Physical Memory: </source>
        <translation>Mémoire physique totale&#xa0;: </translation>
    </message>
    <message>
        <source>Available Physical Memory: </source>
        <translation>Mémoire physique disponible&#xa0;: </translation>
    </message>
    <message>
        <source>Total Virtual Memory: </source>
        <translation>Mémoire virtuelle totale&#xa0;: </translation>
    </message>
    <message>
        <source>Available Virtual Memory: </source>
        <translation>Mémoire virtuelle disponible&#xa0;: </translation>
    </message>
</context>
<context>
    <name>SystemdScheduler</name>
    <message>
        <source>The timer&apos;s files in %1 cannot be read.</source>
        <translation>Les fichiers du minuteur dans %1 ne peuvent pas être lus.</translation>
    </message>
    <message>
        <source>systemctl is not installed</source>
        <translation>systemctl n’est pas installé</translation>
    </message>
    <message>
        <source>%1 is not Purgely&apos;s; it was left as it is and nothing was changed.</source>
        <translation>%1 n’appartient pas à Purgely ; il a été laissé tel quel et rien n’a été modifié.</translation>
    </message>
    <message>
        <source>No systemd user instance runs here (%1); nothing was changed.</source>
        <translation>Aucune instance utilisateur de systemd ne tourne ici (%1) ; rien n’a été modifié.</translation>
    </message>
    <message>
        <source>systemd cannot start a program at %1; nothing was changed.</source>
        <translation>systemd ne peut pas lancer un programme situé à %1 ; rien n’a été modifié.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Le dossier %1 ne peut pas être créé.</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 n’a pas pu être écrit : %2</translation>
    </message>
    <message>
        <source>systemd did not take the schedule: %1</source>
        <translation>systemd n’a pas accepté la planification : %1</translation>
    </message>
    <message>
        <source>The timer&apos;s files in %1 could not be removed.</source>
        <translation>Les fichiers du minuteur dans %1 n’ont pas pu être supprimés.</translation>
    </message>
</context>
<context>
    <name>Toolbar</name>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Check All</source>
        <translation>Tout cocher</translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation>Tout décocher</translation>
    </message>
</context>
<context>
    <name>WholeFile</name>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it changed while it was read</source>
        <translation>il a changé pendant sa lecture</translation>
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
        <translation>À propos de Purgely</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Technical support: see &quot;Reporting a problem&quot; in Help, and send the system summary below with your report.</source>
        <translation>Assistance technique&#xa0;: voir «&#xa0;Signaler un problème&#xa0;» dans l&apos;aide, et joignez le résumé du système ci-dessous à votre rapport.</translation>
    </message>
    <message>
        <source>Error Getting Version Information</source>
        <translation>Erreur lors de la lecture des informations de version</translation>
    </message>
    <message>
        <source>You found the hidden corner. Thank you for looking this closely: Purgely was made for people who care about the corners nobody else looks into.</source>
        <translation>Vous avez trouvé le coin caché. Merci de regarder d&apos;aussi près&#xa0;: Purgely a été fait pour ceux qui se soucient des recoins où personne d&apos;autre ne regarde.</translation>
    </message>
    <message>
        <source>Wow, an easter egg!</source>
        <translation>Oh, un œuf de Pâques&#xa0;!</translation>
    </message>
</context>
<context>
    <name>purgely::DriveList</name>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
</context>
<context>
    <name>purgely::EnterPasswordWindow</name>
    <message>
        <source>Enter Your Password!</source>
        <translation>Entrez votre mot de passe&#xa0;!</translation>
    </message>
    <message>
        <source>Please enter your password here:</source>
        <translation>Entrez votre mot de passe ici&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>The password you entered is not correct. Please try again.</source>
        <translation>Le mot de passe saisi n&apos;est pas correct. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>Error!!!</source>
        <translation>Erreur&#xa0;!!!</translation>
    </message>
    <message>
        <source>The stored password cannot be checked: it asks for more memory or time than Purgely allows, or it is damaged. The program cannot be entered.</source>
        <translation>Le mot de passe enregistré ne peut pas être vérifié&#xa0;: il demande plus de mémoire ou de temps que Purgely n&apos;en accorde, ou il est endommagé. Impossible d&apos;accéder au programme.</translation>
    </message>
    <message>
        <source>You cannot enter the program without a password. Sorry!</source>
        <translation>Vous ne pouvez pas accéder au programme sans mot de passe. Désolé&#xa0;!</translation>
    </message>
    <message>
        <source>Uh-oh!</source>
        <translation>Oups&#xa0;!</translation>
    </message>
</context>
<context>
    <name>purgely::FinderWindow</name>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Chercher</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Réinitialiser</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Find Temporary Files </source>
        <translation>Rechercher les fichiers temporaires </translation>
    </message>
    <message>
        <source>Search Criteria:</source>
        <translation>Critères&#xa0;:</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>&amp;Files Found:</source>
        <translation>&amp;Fichiers trouvés&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation>Instructions</translation>
    </message>
    <message>
        <source>Click &quot;Search&quot; to find all temporary files on a drive. Repeat this process for any number of drives. To delete the file, click on the file in the found box and click the &quot;Delete&quot; button.</source>
        <translation>Cliquez sur «&#xa0;Chercher&#xa0;» pour trouver tous les fichiers temporaires d&apos;un lecteur. Recommencez pour autant de lecteurs que vous voulez. Pour supprimer un fichier, cliquez dessus dans la liste des fichiers trouvés, puis sur «&#xa0;Supprimer&#xa0;».</translation>
    </message>
    <message>
        <source>You&apos;ve filled the list box. Abandoning search...</source>
        <translation>La liste est pleine. Abandon de la recherche…</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be deleted: %2.</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» ne peut pas être supprimé&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was not deleted: a folder on its path was moved or replaced since the search.</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» n&apos;a pas été supprimé&#xa0;: un dossier de son chemin a été déplacé ou remplacé depuis la recherche.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was not deleted: another file has taken its name since the search.</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» n&apos;a pas été supprimé&#xa0;: un autre fichier a pris son nom depuis la recherche.</translation>
    </message>
    <message>
        <source>The working folder cannot be shown: %1.</source>
        <translation>Le dossier de travail ne peut pas être affiché&#xa0;: %1.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be shown: %2.</source>
        <translation>Le dossier «&#xa0;%1&#xa0;» ne peut pas être affiché&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be opened: %2.</source>
        <translation>Le dossier «&#xa0;%1&#xa0;» ne peut pas être ouvert&#xa0;: %2.</translation>
    </message>
</context>
<context>
    <name>purgely::HelpWindow</name>
    <message>
        <source>Help Files for Purgely</source>
        <translation>Aide de Purgely</translation>
    </message>
    <message>
        <source>Help document</source>
        <translation>Document d&apos;aide</translation>
    </message>
    <message>
        <source>The help document &quot;%1&quot; could not be read from %2: %3.</source>
        <translation>Le document d&apos;aide «&#xa0;%1&#xa0;» n&apos;a pas pu être lu dans %2&#xa0;: %3.</translation>
    </message>
</context>
<context>
    <name>purgely::HistoryWindow</name>
    <message>
        <source>Window</source>
        <translation>Fenêtre</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Commande</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Planning</translation>
    </message>
    <message>
        <source>A script failed</source>
        <translation>Un script a échoué</translation>
    </message>
    <message>
        <source>A script is missing</source>
        <translation>Un script est absent</translation>
    </message>
    <message>
        <source>A script refused to run</source>
        <translation>Un script a refusé de s’exécuter</translation>
    </message>
    <message>
        <source>Some files could not be removed</source>
        <translation>Certains fichiers n’ont pas pu être supprimés</translation>
    </message>
    <message>
        <source>A browser was running</source>
        <translation>Un navigateur était ouvert</translation>
    </message>
    <message>
        <source>Cleaned</source>
        <translation>Nettoyé</translation>
    </message>
    <message>
        <source>Clean-up History</source>
        <translation>Historique des nettoyages</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Started by</source>
        <translation>Lancé par</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Éléments</translation>
    </message>
    <message>
        <source>Freed</source>
        <translation>Libéré</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Clean-up runs</source>
        <translation>Nettoyages effectués</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>No clean-up run is recorded yet.</source>
        <translation>Aucun nettoyage n’est encore enregistré.</translation>
    </message>
</context>
<context>
    <name>purgely::ItemEditor</name>
    <message>
        <source>Check Box Options</source>
        <translation>Éléments à cocher</translation>
    </message>
    <message>
        <source>Items:</source>
        <translation>Liste&#xa0;:</translation>
    </message>
    <message>
        <source>New Name:</source>
        <translation>Nouveau nom&#xa0;:</translation>
    </message>
    <message>
        <source>Batch File Command:</source>
        <translation>Script à lancer&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Edit Selected Batch File</source>
        <translation>&amp;Modifier le script choisi</translation>
    </message>
    <message>
        <source>&amp;Restore Defaults</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>The batch file &quot;%1&quot; could not be shown: %2.</source>
        <translation>Le script «&#xa0;%1&#xa0;» n&apos;a pas pu être affiché&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Error!!!</source>
        <translation>Erreur&#xa0;!!!</translation>
    </message>
    <message>
        <source>The batch file &quot;%1&quot; could not be opened for editing: %2.</source>
        <translation>Le script «&#xa0;%1&#xa0;» n&apos;a pas pu être ouvert pour modification&#xa0;: %2.</translation>
    </message>
</context>
<context>
    <name>purgely::ItemMenu</name>
    <message>
        <source>Menu of %1</source>
        <translation>Menu de %1</translation>
    </message>
    <message>
        <source>&amp;Preview...</source>
        <translation>&amp;Aperçu…</translation>
    </message>
    <message>
        <source>&amp;History...</source>
        <translation>&amp;Historique...</translation>
    </message>
</context>
<context>
    <name>purgely::MainWindow</name>
    <message>
        <source>Instructions: Select your items and then press &apos;Continue&apos; on the toolbar.</source>
        <translation>Instructions&#xa0;: choisissez vos éléments, puis cliquez sur «&#xa0;Continuer&#xa0;» dans la barre d&apos;outils.</translation>
    </message>
    <message>
        <source>More Options</source>
        <translation>Plus d&apos;options</translation>
    </message>
    <message>
        <source>Select the Options to Delete</source>
        <translation>Choisir les éléments à supprimer</translation>
    </message>
    <message>
        <source>Search Drives for Temporary Files</source>
        <translation>Chercher les fichiers temporaires sur les lecteurs</translation>
    </message>
    <message>
        <source>Date Of Last Purgely</source>
        <translation>Dernier nettoyage</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnue</translation>
    </message>
    <message>
        <source>Purgely Options</source>
        <translation>Options de Purgely</translation>
    </message>
    <message>
        <source>You must check at least one item to cleanup the temporary files on your system.</source>
        <translation>Cochez au moins un élément pour nettoyer les fichiers temporaires de votre système.</translation>
    </message>
    <message>
        <source>Error!!!</source>
        <translation>Erreur&#xa0;!!!</translation>
    </message>
</context>
<context>
    <name>purgely::OptionsDialog</name>
    <message>
        <source>Purgely Options</source>
        <translation>Options de Purgely</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>C&amp;ancel</source>
        <translation>A&amp;nnuler</translation>
    </message>
    <message>
        <source>Program Options</source>
        <translation>Options du programme</translation>
    </message>
    <message>
        <source>Save Settings After Cleanup</source>
        <translation>Enregistrer les choix après le nettoyage</translation>
    </message>
    <message>
        <source>Disable Startup Splash Screen</source>
        <translation>Ne pas afficher l&apos;écran d&apos;accueil</translation>
    </message>
    <message>
        <source>Confirm Deletion</source>
        <translation>Confirmer la suppression</translation>
    </message>
    <message>
        <source>Password Protected</source>
        <translation>Protégé par mot de passe</translation>
    </message>
    <message>
        <source>&amp;Change...</source>
        <translation>&amp;Modifier…</translation>
    </message>
    <message>
        <source>&amp;Setup Wizard</source>
        <translation>&amp;Assistant</translation>
    </message>
    <message>
        <source>This file &lt;setupwiz.exe&gt; is not included with this release. Sorry!</source>
        <translation>Le fichier &lt;setupwiz.exe&gt; n&apos;est pas inclus dans cette version. Désolé&#xa0;!</translation>
    </message>
    <message>
        <source>Error!!!</source>
        <translation>Erreur&#xa0;!!!</translation>
    </message>
    <message>
        <source>Clean up automatically:</source>
        <translation>Nettoyer automatiquement :</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Jamais</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Tous les jours</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Toutes les semaines</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Tous les mois</translation>
    </message>
    <message>
        <source>The other options were saved, but clean-ups could not be scheduled:

%1</source>
        <translation>Les autres options ont été enregistrées, mais les nettoyages n’ont pas pu être planifiés :

%1</translation>
    </message>
</context>
<context>
    <name>purgely::PasswordDialog</name>
    <message>
        <source>Change/Add Password</source>
        <translation>Modifier/ajouter un mot de passe</translation>
    </message>
    <message>
        <source>Enter Password:</source>
        <translation>Mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>Enter Again For Verification:</source>
        <translation>Confirmez le mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>Note: Only a one-way hash of this password is stored.</source>
        <translation>Remarque&#xa0;: seule une empreinte à sens unique de ce mot de passe est enregistrée.</translation>
    </message>
    <message>
        <source>&amp;Change</source>
        <translation>&amp;Modifier</translation>
    </message>
    <message>
        <source>C&amp;ancel</source>
        <translation>A&amp;nnuler</translation>
    </message>
    <message>
        <source>Your two passwords don&apos;t match. Try again.</source>
        <translation>Les deux mots de passe ne correspondent pas. Réessayez.</translation>
    </message>
    <message>
        <source>Error!!!</source>
        <translation>Erreur&#xa0;!!!</translation>
    </message>
    <message>
        <source>Your password has been successfully changed.</source>
        <translation>Votre mot de passe a bien été modifié.</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Your password could not be stored: there was not enough memory to protect it.</source>
        <translation>Votre mot de passe n&apos;a pas pu être enregistré&#xa0;: la mémoire manquait pour le protéger.</translation>
    </message>
</context>
<context>
    <name>purgely::PreviewModel</name>
    <message>
        <source>Will be removed</source>
        <translation>Sera supprimé</translation>
    </message>
    <message>
        <source>Kept: on the keep list</source>
        <translation>Conservé&#xa0;: sur la liste à conserver</translation>
    </message>
    <message>
        <source>Kept with a folder above it</source>
        <translation>Conservé avec un dossier parent</translation>
    </message>
    <message>
        <source>Stays: something below it is kept</source>
        <translation>Reste&#xa0;: un élément en dessous est conservé</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>(the keep list is being saved)</source>
        <translation>(la liste à conserver est en cours d’enregistrement)</translation>
    </message>
</context>
<context>
    <name>purgely::PreviewWindow</name>
    <message>
        <source>Listing</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Paths to remove</source>
        <translation>Chemins à supprimer</translation>
    </message>
    <message>
        <source>Ticked paths will be removed. Untick a path, with Space or a click, to keep it.</source>
        <translation>Les chemins cochés seront supprimés. Décochez un chemin, avec Espace ou un clic, pour le conserver.</translation>
    </message>
    <message>
        <source>&amp;Paths the clean-up would remove (untick to keep):</source>
        <translation>&amp;Chemins que le nettoyage supprimerait (décochez pour conserver)&#xa0;:</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Keep list</source>
        <translation>Liste à conserver</translation>
    </message>
    <message>
        <source>The script wrote no messages.</source>
        <translation>Le script n&apos;a écrit aucun message.</translation>
    </message>
    <message>
        <source>Messages from the script</source>
        <translation>Messages du script</translation>
    </message>
    <message>
        <source>&amp;Messages from the script:</source>
        <translation>&amp;Messages du script&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Preview - %1</source>
        <translation>Aperçu – %1</translation>
    </message>
    <message>
        <source>The script %1 is missing from the program&apos;s folder (%2) or cannot be read.</source>
        <translation>Le script %1 est absent du dossier du programme (%2) ou illisible.</translation>
    </message>
    <message>
        <source>Listing what %1 would remove...</source>
        <translation>Liste de ce que %1 supprimerait…</translation>
    </message>
    <message>
        <source>(further messages were left out)</source>
        <translation>(les messages suivants ont été omis)</translation>
    </message>
    <message>
        <source>The script %1 stopped before it finished.</source>
        <translation>Le script %1 s&apos;est arrêté avant la fin.</translation>
    </message>
    <message>
        <source>Some of its list could not be read and is not shown.</source>
        <translation>Une partie de sa liste n&apos;a pas pu être lue et n&apos;est pas affichée.</translation>
    </message>
    <message>
        <source>Nothing to remove.</source>
        <translation>Rien à supprimer.</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Terminé.</translation>
    </message>
    <message>
        <source>the browser</source>
        <translation>le navigateur</translation>
    </message>
    <message>
        <source>%1 is running, so its files are not listed. Close %1 and preview again.</source>
        <translation>%1 est ouvert, ses fichiers ne sont donc pas listés. Fermez %1 et relancez l&apos;aperçu.</translation>
    </message>
    <message>
        <source>The script refused to run: %1</source>
        <translation>Le script a refusé de s&apos;exécuter&#xa0;: %1</translation>
    </message>
    <message>
        <source>The script ended with status %1; its messages are below.</source>
        <translation>Le script s&apos;est terminé avec le code %1&#xa0;; ses messages figurent ci-dessous.</translation>
    </message>
    <message>
        <source>The script %1 could not be started: %2</source>
        <translation>Le script %1 n&apos;a pas pu être lancé&#xa0;: %2</translation>
    </message>
    <message>
        <source>To remove: %1, %2</source>
        <translation>À supprimer&#xa0;: %1, %2</translation>
    </message>
    <message>
        <source>kept: %1, %2</source>
        <translation>conservés&#xa0;: %1, %2</translation>
    </message>
    <message>
        <source>(so far)</source>
        <translation>(jusqu&apos;ici)</translation>
    </message>
    <message numerus="yes">
        <source>%Ln entries</source>
        <translation>
            <numerusform>%Ln entrée</numerusform>
            <numerusform>%Ln entrées</numerusform>
        </translation>
    </message>
    <message>
        <source>The script %1 offers no preview (it does not say at its head, with the line &quot;%2&quot;, that it knows the option %3), so it was not run and nothing was removed.</source>
        <translation>Le script %1 n’offre pas d’aperçu (il n’indique pas en tête, par la ligne « %2 », qu’il connaît l’option %3) ; il n’a donc pas été lancé et rien n’a été supprimé.</translation>
    </message>
    <message>
        <source>The script refused to run; its messages are below.</source>
        <translation>Le script a refusé de s’exécuter ; ses messages figurent ci-dessous.</translation>
    </message>
    <message>
        <source>it cleans the files of the user who runs it and was run as root.</source>
        <translation>il nettoie les fichiers de l’utilisateur qui le lance et a été lancé en tant que root.</translation>
    </message>
    <message>
        <source>its helper purgely-sweep is missing; reinstall Purgely.</source>
        <translation>son programme d’aide purgely-sweep est absent ; réinstallez Purgely.</translation>
    </message>
    <message>
        <source>your home folder is not a folder owned by you.</source>
        <translation>votre dossier personnel ne vous appartient pas.</translation>
    </message>
    <message>
        <source>the keep list %1 cannot be read.</source>
        <translation>la liste des éléments conservés %1 ne peut pas être lue.</translation>
    </message>
</context>
<context>
    <name>purgely::ProgressDialog</name>
    <message>
        <source>Progress...</source>
        <translation>Progression…</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Démarrer</translation>
    </message>
    <message>
        <source>&amp;Done</source>
        <translation>&amp;Terminé</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Click on &apos;Start&apos; to start your cleanup operation. To abort, press &apos;Cancel&apos;.</source>
        <translation>Cliquez sur «&#xa0;Démarrer&#xa0;» pour lancer le nettoyage. Pour abandonner, cliquez sur «&#xa0;Annuler&#xa0;».</translation>
    </message>
    <message>
        <source>Are you sure you want to cleanup the files on your system?</source>
        <translation>Voulez-vous vraiment nettoyer les fichiers de votre système&#xa0;?</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Nothing was cleaned up: no batch file was started. To close this window, click &apos;Done&apos;.</source>
        <translation>Rien n&apos;a été nettoyé&#xa0;: aucun script n&apos;a été lancé. Pour fermer cette fenêtre, cliquez sur «&#xa0;Terminé&#xa0;».</translation>
    </message>
    <message>
        <source>You are now done your cleanup operation. To exit, click &apos;Done&apos; and then click &apos;Exit&apos; on the main window.</source>
        <translation>Le nettoyage est terminé. Pour quitter, cliquez sur «&#xa0;Terminé&#xa0;», puis sur «&#xa0;Quitter&#xa0;» dans la fenêtre principale.</translation>
    </message>
    <message>
        <source>These batch files could not be started, so their items were not cleaned up:

%1</source>
        <translation>Ces scripts n&apos;ont pas pu être lancés, leurs éléments n&apos;ont donc pas été nettoyés&#xa0;:

%1</translation>
    </message>
    <message>
        <source>

Nothing was cleaned up, so the date of the last cleanup is not changed.</source>
        <translation>

Rien n&apos;a été nettoyé, la date du dernier nettoyage reste donc inchangée.</translation>
    </message>
    <message>
        <source>Error!!!</source>
        <translation>Erreur&#xa0;!!!</translation>
    </message>
</context>
<context>
    <name>purgely::RichTextBox</name>
    <message>
        <source>Loading &quot;%1&quot;...</source>
        <translation>Chargement de «&#xa0;%1&#xa0;»…</translation>
    </message>
    <message>
        <source>[The rest of this file is not shown: it is larger than %1 KB.]</source>
        <translation>[La suite de ce fichier n&apos;est pas affichée&#xa0;: il dépasse %1 Ko.]</translation>
    </message>
</context>
<context>
    <name>purgely::SiteList</name>
    <message>
        <source>Site</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Cookies</source>
        <translation>Cookies</translation>
    </message>
    <message>
        <source>Sites with cookies</source>
        <translation>Sites avec des cookies</translation>
    </message>
    <message>
        <source>A ticked site&apos;s cookies will be removed. Untick a site, with Space or a click, to stay signed in to it.</source>
        <translation>Les cookies d&apos;un site coché seront supprimés. Décochez un site, avec Espace ou un clic, pour y rester connecté.</translation>
    </message>
    <message>
        <source>S&amp;ites with cookies (untick to stay signed in):</source>
        <translation>&amp;Sites avec des cookies (décochez pour rester connecté)&#xa0;:</translation>
    </message>
    <message numerus="yes">
        <source>%n cookie(s)</source>
        <translation>
            <numerusform>%n cookie</numerusform>
            <numerusform>%n cookies</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 stays kept: the keep list keeps all of %2. Tick %2 to let their cookies go.</source>
        <translation>%1 reste conservé&#xa0;: la liste à conserver conserve tout %2. Cochez %2 pour que leurs cookies partent.</translation>
    </message>
</context>
<context>
    <name>purgely::rtf::LayoutBounds</name>
    <message>
        <source>[The rest of this document is not shown: it is too long to lay out.]</source>
        <translation>[La suite de ce document n&apos;est pas affichée&#xa0;: il est trop long pour être mis en page.]</translation>
    </message>
</context>
</TS>
