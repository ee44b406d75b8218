<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>App</name>
    <message>
        <source>kFileQuit</source>
        <extracomment>Quit</extracomment>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>kWrongPassword</source>
        <extracomment>The password does not open this document.</extracomment>
        <translation>Ce mot de passe n&apos;ouvre pas ce document.</translation>
    </message>
    <message>
        <source>kClipboardHoldsNoDocument</source>
        <extracomment>The clipboard holds no PDF document and no picture.</extracomment>
        <translation>Le presse-papiers ne contient ni document PDF ni image.</translation>
    </message>
</context>
<context>
    <name>BuildingOptions</name>
    <message>
        <source>kCopyright</source>
        <extracomment>Copyright © Corvelle - www.corvelle.com</extracomment>
        <translation>Copyright © Corvelle - www.corvelle.com</translation>
    </message>
    <message>
        <source>kHelpMarquillo</source>
        <extracomment>Marquillo Help</extracomment>
        <translation>Aide de Marquillo</translation>
    </message>
    <message>
        <source>kAboutMarquillo</source>
        <extracomment>About Marquillo</extracomment>
        <translation>À propos de Marquillo</translation>
    </message>
    <message>
        <source>kLanguage</source>
        <extracomment>ENG</extracomment>
        <translation>FR</translation>
    </message>
    <message>
        <source>kDIgitalStamp</source>
        <extracomment>Your digital stamp</extracomment>
        <translation>Votre tampon numérique</translation>
    </message>
    <message>
        <source>kDocNumber</source>
        <extracomment>Document No</extracomment>
        <translation>Pièce n°</translation>
    </message>
    <message>
        <source>kInterfaceSettings</source>
        <extracomment>Interface settings</extracomment>
        <translation>Réglages de l&apos;interface</translation>
    </message>
</context>
<context>
    <name>ColorCanvas</name>
    <message>
        <source>kSelectColor</source>
        <extracomment>Select a color</extracomment>
        <translation>Choisir une couleur</translation>
    </message>
</context>
<context>
    <name>CounterRange</name>
    <message>
        <source>kRefused</source>
        <extracomment>The counter %1 is refused: a counter runs from 0 to %2.</extracomment>
        <translation>Le compteur %1 est refusé : un compteur va de 0 à %2.</translation>
    </message>
    <message>
        <source>kCounterRefused</source>
        <extracomment>the counter %1 is outside 0 to %2; no number was taken</extracomment>
        <translation>le compteur %1 est hors de 0 à %2 ; aucun numéro n&apos;a été pris</translation>
    </message>
    <message>
        <source>kRunRefused</source>
        <extracomment>%1 numbers from %2 would go past %3, the highest number a stamp prints; no number was taken</extracomment>
        <translation>%1 numéros à partir de %2 dépasseraient %3, le plus grand numéro qu&apos;un tampon imprime ; aucun numéro n&apos;a été pris</translation>
    </message>
</context>
<context>
    <name>DocumentStamping</name>
    <message>
        <source>kCounterNotStored</source>
        <extracomment>The stamp counter could not be stored: %1</extracomment>
        <translation>Le compteur du tampon n&apos;a pas pu être enregistré : %1</translation>
    </message>
    <message>
        <source>kNumbersNotTaken</source>
        <extracomment>The stamp numbers could not be taken from the database: %1. Nothing was stamped.</extracomment>
        <translation>Les numéros du tampon n&apos;ont pas pu être pris dans la base de données : %1. Rien n&apos;a été tamponné.</translation>
    </message>
    <message>
        <source>kNotBroughtBack</source>
        <extracomment>The stamp could not be brought back, as no number could be taken for it from the database: %1.</extracomment>
        <translation>Le tampon n&apos;a pas pu être remis, car aucun numéro n&apos;a pu être pris pour lui dans la base de données : %1.</translation>
    </message>
    <message>
        <source>kNumbersTakenElsewhere</source>
        <extracomment>another run took the numbers meanwhile</extracomment>
        <translation>une autre exécution a pris ces numéros entre-temps</translation>
    </message>
</context>
<context>
    <name>Stampy</name>
    <message>
        <source>kDatabaseReplaced</source>
        <extracomment>the database was replaced since this run opened it</extracomment>
        <translation>la base de données a été remplacée depuis que cette exécution l&apos;a ouverte</translation>
    </message>
    <message>
        <source>kTextTooLong</source>
        <extracomment>The stamp &quot;%1&quot; cannot be imported: its text holds %2 characters, more than the %3 a stamp can show.</extracomment>
        <translation>Le tampon « %1 » ne peut pas être importé : son texte compte %2 caractères, plus que les %3 qu&apos;un tampon peut montrer.</translation>
    </message>
</context>
<context>
    <name>MenuStrings</name>
    <message>
        <source>kEditClear</source>
        <extracomment>Clear</extracomment>
        <translation>Effacer</translation>
    </message>
</context>
<context>
    <name>PicturesToPdf</name>
    <message>
        <source>kNothingWritten</source>
        <extracomment>Nothing was written: the PDF is made only when every picture can be read.</extracomment>
        <translation>Rien n&apos;a été enregistré : le PDF n&apos;est créé que si toutes les images peuvent être lues.</translation>
    </message>
    <message>
        <source>These pictures cannot be read:</source>
        <translation>Ces images ne peuvent pas être lues :</translation>
    </message>
    <message>
        <source>No listed picture is left.</source>
        <translation>Il ne reste aucune image dans la liste.</translation>
    </message>
</context>
<context>
    <name>Strings</name>
    <message>
        <source>kDate</source>
        <extracomment>Date</extracomment>
        <translation>Date</translation>
    </message>
    <message>
        <source>kTime</source>
        <extracomment>Time</extracomment>
        <translation>Heure</translation>
    </message>
    <message>
        <source>kCounter</source>
        <extracomment>Counter</extracomment>
        <translation>Compteur</translation>
    </message>
    <message>
        <source>kPicture</source>
        <extracomment>Picture</extracomment>
        <translation>Image</translation>
    </message>
    <message>
        <source>kTexte</source>
        <extracomment>Text</extracomment>
        <translation>Texte</translation>
    </message>
    <message>
        <source>kScale</source>
        <extracomment>Scale</extracomment>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>kBackgroundPic</source>
        <extracomment>Background picture</extracomment>
        <translation>Image de fond</translation>
    </message>
    <message>
        <source>kDateAndTime</source>
        <extracomment>Date and time</extracomment>
        <translation>Date et heure</translation>
    </message>
    <message>
        <source>kDatabaseError</source>
        <extracomment>Database Error: </extracomment>
        <translation>Erreur de base de données : </translation>
    </message>
    <message>
        <source>kDateBaseCreationError</source>
        <extracomment>There was an error when creating the database.</extracomment>
        <translation>Une erreur s&apos;est produite lors de la création de la base de données.</translation>
    </message>
    <message>
        <source>kVersion</source>
        <extracomment>Version</extracomment>
        <translation>Version</translation>
    </message>
    <message>
        <source>kPrefix</source>
        <extracomment>Prefix</extracomment>
        <translation>Préfixe</translation>
    </message>
    <message>
        <source>kSuffix</source>
        <extracomment>Suffix</extracomment>
        <translation>Suffixe</translation>
    </message>
    <message>
        <source>kInsert</source>
        <extracomment>Insert a tag</extracomment>
        <translation>Insérer une balise</translation>
    </message>
    <message>
        <source>kAlignLeft</source>
        <extracomment>Left</extracomment>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>kAlignRight</source>
        <extracomment>Right</extracomment>
        <translation>Droite</translation>
    </message>
    <message>
        <source>kAlignCenter</source>
        <extracomment>Center</extracomment>
        <translation>Centre</translation>
    </message>
    <message>
        <source>kBackgroundColor</source>
        <extracomment>Background color</extracomment>
        <translation>Couleur de fond</translation>
    </message>
    <message>
        <source>kTextSample</source>
        <extracomment>&lt;Picture&gt;&#xd;&#xd;&lt;Counter&gt;</extracomment>
        <translation>&lt;Image&gt;&#xd;&#xd;&lt;Compteur&gt;</translation>
    </message>
    <message>
        <source>kChoose</source>
        <extracomment>Choose...</extracomment>
        <translation>Choisir...</translation>
    </message>
    <message>
        <source>kResult</source>
        <extracomment>Result</extracomment>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>kCustom</source>
        <extracomment>Custom</extracomment>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>kWidth</source>
        <extracomment>Width</extracomment>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>kHeight</source>
        <extracomment>Height</extracomment>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>kCustomSize</source>
        <extracomment>Custom size</extracomment>
        <translation>Taille personnalisée</translation>
    </message>
    <message>
        <source>kBorder</source>
        <extracomment>Border</extracomment>
        <translation>Bordure</translation>
    </message>
    <message>
        <source>kPixels</source>
        <extracomment>pixels</extracomment>
        <translation>pixels</translation>
    </message>
    <message>
        <source>kName</source>
        <extracomment>Name</extracomment>
        <translation>Nom</translation>
    </message>
    <message>
        <source>kSize</source>
        <extracomment>Size</extracomment>
        <translation>Taille</translation>
    </message>
    <message>
        <source>kAutoIncrement</source>
        <extracomment>Auto increment</extracomment>
        <translation>Incrémentation automatique</translation>
    </message>
    <message>
        <source>kPrint</source>
        <extracomment>Print...</extracomment>
        <translation>Imprimer...</translation>
    </message>
    <message>
        <source>kOpen</source>
        <extracomment>Open...</extracomment>
        <translation>Ouvrir...</translation>
    </message>
    <message>
        <source>kClose</source>
        <extracomment>Close</extracomment>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>kSave</source>
        <extracomment>Save...</extracomment>
        <translation>Enregistrer...</translation>
    </message>
    <message>
        <source>kWindow</source>
        <extracomment>Window</extracomment>
        <translation>Fenêtre</translation>
    </message>
    <message>
        <source>kHelp</source>
        <extracomment>Help</extracomment>
        <translation>Aide</translation>
    </message>
    <message>
        <source>kCheckForUpdate</source>
        <extracomment>Check for update...</extracomment>
        <translation>Rechercher une mise à jour...</translation>
    </message>
    <message>
        <source>kCopyThePic</source>
        <extracomment>Copy the picture</extracomment>
        <translation>Copier l&apos;image</translation>
    </message>
    <message>
        <source>kRedo</source>
        <extracomment>Redo</extracomment>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>kConfirmDeleteCustomSize</source>
        <extracomment>Do you really want to delete this size ?</extracomment>
        <translation>Voulez-vous vraiment supprimer cette taille ?</translation>
    </message>
    <message>
        <source>kPreferences</source>
        <extracomment>Preferences</extracomment>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>kCopy</source>
        <extracomment>Copy</extracomment>
        <translation>Copier</translation>
    </message>
    <message>
        <source>kCut</source>
        <extracomment>Cut</extracomment>
        <translation>Couper</translation>
    </message>
    <message>
        <source>kPaste</source>
        <extracomment>Paste</extracomment>
        <translation>Coller</translation>
    </message>
    <message>
        <source>kSelectAll</source>
        <extracomment>Select All</extracomment>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>TBUpdate</source>
        <extracomment>Update</extracomment>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>CBCheckForUpdateAutomatically</source>
        <extracomment>Check for update automatically</extracomment>
        <translation>Rechercher les mises à jour automatiquement</translation>
    </message>
    <message>
        <source>BCheckForUpdateNow</source>
        <extracomment>Check for update now !</extracomment>
        <translation>Rechercher maintenant !</translation>
    </message>
    <message>
        <source>SLastCheck</source>
        <extracomment>Last check : </extracomment>
        <translation>Dernière vérification : </translation>
    </message>
    <message>
        <source>CBHandleCilpboardLinks</source>
        <extracomment>Handle Clipboard links automatically</extracomment>
        <translation>Gérer automatiquement les liens du presse-papiers</translation>
    </message>
    <message>
        <source>kSelectionColor</source>
        <extracomment>Selection Color</extracomment>
        <translation>Couleur de sélection</translation>
    </message>
    <message>
        <source>kShort</source>
        <extracomment>Short</extracomment>
        <translation>Courte</translation>
    </message>
    <message>
        <source>kLong</source>
        <extracomment>Long</extracomment>
        <translation>Longue</translation>
    </message>
    <message>
        <source>kAbbreviated</source>
        <extracomment>Abbreviated</extracomment>
        <translation>Abrégée</translation>
    </message>
    <message>
        <source>kMarquilloDescription</source>
        <extracomment>Your digital stamp&#xd;</extracomment>
        <translation>Votre tampon numérique&#xd;</translation>
    </message>
    <message>
        <source>kDocuments</source>
        <extracomment>Documents</extracomment>
        <translation>Documents</translation>
    </message>
    <message>
        <source>kDocumentsList</source>
        <extracomment>Documents List</extracomment>
        <translation>Liste des documents</translation>
    </message>
    <message>
        <source>kCancel</source>
        <extracomment>Cancel</extracomment>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>MesDownloadCompleted</source>
        <extracomment>The new version has beeen downloaded on desktop !</extracomment>
        <translation>La nouvelle version a été téléchargée sur le bureau !</translation>
    </message>
    <message>
        <source>MesANewVersionIsAvailable</source>
        <extracomment>A new version is available. Would you like to download it now ?</extracomment>
        <translation>Une nouvelle version est disponible. La télécharger maintenant ?</translation>
    </message>
    <message>
        <source>BLater</source>
        <extracomment>Later...</extracomment>
        <translation>Plus tard...</translation>
    </message>
    <message>
        <source>kSaveError</source>
        <extracomment>Unable to save the file</extracomment>
        <translation>Impossible d&apos;enregistrer le fichier</translation>
    </message>
    <message>
        <source>kFileMenu</source>
        <extracomment>File</extracomment>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>kEditMenu</source>
        <extracomment>Edit</extracomment>
        <translation>Édition</translation>
    </message>
    <message>
        <source>kUndo</source>
        <extracomment>Undo</extracomment>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>kSelectAllStamps</source>
        <extracomment>Select all stamps</extracomment>
        <translation>Sélectionner tous les tampons</translation>
    </message>
    <message>
        <source>kSelectNoStamp</source>
        <extracomment>Select no stamp</extracomment>
        <translation>Ne sélectionner aucun tampon</translation>
    </message>
    <message>
        <source>kClipboard</source>
        <extracomment>Clipboard</extracomment>
        <translation>Presse-papiers</translation>
    </message>
    <message>
        <source>kDisplayErrorMessage</source>
        <extracomment>Display error message</extracomment>
        <translation>Afficher le message d&apos;erreur</translation>
    </message>
    <message>
        <source>kOpenFromClipBoard</source>
        <extracomment>Open from Clipboard</extracomment>
        <translation>Ouvrir depuis le presse-papiers</translation>
    </message>
    <message>
        <source>kClipboardContent</source>
        <extracomment>Clipboard content</extracomment>
        <translation>Contenu du presse-papiers</translation>
    </message>
    <message>
        <source>KEditCut</source>
        <extracomment>Cut</extracomment>
        <translation>Couper</translation>
    </message>
    <message>
        <source>kEditCopy</source>
        <extracomment>Copy</extracomment>
        <translation>Copier</translation>
    </message>
    <message>
        <source>kEditPaste</source>
        <extracomment>Paste</extracomment>
        <translation>Coller</translation>
    </message>
    <message>
        <source>kEditSelectAll</source>
        <extracomment>Select All</extracomment>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>kBExport</source>
        <extracomment>Export</extracomment>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>kBImport</source>
        <extracomment>Import</extracomment>
        <translation>Importer</translation>
    </message>
    <message>
        <source>kImport_Export</source>
        <extracomment>Import - Export</extracomment>
        <translation>Importer - Exporter</translation>
    </message>
    <message>
        <source>ImportPrefFileError</source>
        <extracomment>This file can not be imported</extracomment>
        <translation>Ce fichier ne peut pas être importé</translation>
    </message>
    <message>
        <source>kProcessing</source>
        <extracomment>Processing...</extracomment>
        <translation>Traitement en cours...</translation>
    </message>
    <message>
        <source>kInformations</source>
        <extracomment>Informations</extracomment>
        <translation>Informations</translation>
    </message>
    <message>
        <source>kDocument</source>
        <extracomment>Document</extracomment>
        <translation>Document</translation>
    </message>
    <message>
        <source>kPages</source>
        <extracomment>Pages</extracomment>
        <translation>Pages</translation>
    </message>
    <message>
        <source>kPage</source>
        <extracomment>Page</extracomment>
        <translation>Page</translation>
    </message>
    <message>
        <source>kTitle</source>
        <extracomment>Title</extracomment>
        <translation>Titre</translation>
    </message>
    <message>
        <source>kAuthor</source>
        <extracomment>Author</extracomment>
        <translation>Auteur</translation>
    </message>
    <message>
        <source>kSubject</source>
        <extracomment>Subject</extracomment>
        <translation>Sujet</translation>
    </message>
    <message>
        <source>kCreator</source>
        <extracomment>Creator</extracomment>
        <translation>Créateur</translation>
    </message>
    <message>
        <source>kKeywords</source>
        <extracomment>Keywords</extracomment>
        <translation>Mots-clés</translation>
    </message>
    <message>
        <source>kCreationDate</source>
        <extracomment>Creation Date</extracomment>
        <translation>Date de création</translation>
    </message>
    <message>
        <source>kModificationDate</source>
        <extracomment>Modification Date</extracomment>
        <translation>Date de modification</translation>
    </message>
    <message>
        <source>kProducer</source>
        <extracomment>Producer</extracomment>
        <translation>Producteur</translation>
    </message>
    <message>
        <source>kDocProcessing</source>
        <extracomment>Processing documents....</extracomment>
        <translation>Traitement des documents....</translation>
    </message>
    <message>
        <source>kInsertingStamps</source>
        <extracomment>Inserting stamps...</extracomment>
        <translation>Insertion des tampons...</translation>
    </message>
    <message>
        <source>kConfirm</source>
        <extracomment>Confirm</extracomment>
        <translation>Confirmer</translation>
    </message>
    <message>
        <source>kReplaceDoc</source>
        <extracomment>Replace documents</extracomment>
        <translation>Remplacer les documents</translation>
    </message>
    <message>
        <source>kSuffixDocuments</source>
        <extracomment>Suffix modified documents</extracomment>
        <translation>Suffixer les documents modifiés</translation>
    </message>
    <message>
        <source>kAddingDocuments</source>
        <extracomment>Adding documents</extracomment>
        <translation>Ajout des documents</translation>
    </message>
    <message>
        <source>kPath</source>
        <extracomment>Path</extracomment>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>kStatus</source>
        <extracomment>Status</extracomment>
        <translation>État</translation>
    </message>
    <message>
        <source>kPosition</source>
        <extracomment>Position</extracomment>
        <translation>Position</translation>
    </message>
    <message>
        <source>kPerPage</source>
        <extracomment>Per page</extracomment>
        <translation>Par page</translation>
    </message>
    <message>
        <source>kNbPages</source>
        <extracomment>Nb pages</extracomment>
        <translation>Nb pages</translation>
    </message>
    <message>
        <source>kTopLeft</source>
        <extracomment>Top left</extracomment>
        <translation>En haut à gauche</translation>
    </message>
    <message>
        <source>kTopRight</source>
        <extracomment>Top right</extracomment>
        <translation>En haut à droite</translation>
    </message>
    <message>
        <source>kBottomRight</source>
        <extracomment>Bottom right</extracomment>
        <translation>En bas à droite</translation>
    </message>
    <message>
        <source>kBottomLeft</source>
        <extracomment>Bottom left</extracomment>
        <translation>En bas à gauche</translation>
    </message>
    <message>
        <source>kCenter</source>
        <extracomment>Center</extracomment>
        <translation>Centre</translation>
    </message>
    <message>
        <source>kTransparent</source>
        <extracomment>Transparent</extracomment>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>kTools</source>
        <extracomment>Tools</extracomment>
        <translation>Outils</translation>
    </message>
    <message>
        <source>kCreateAStamp</source>
        <extracomment>Create a stamp...</extracomment>
        <translation>Créer un tampon...</translation>
    </message>
    <message>
        <source>kApply</source>
        <extracomment>Apply</extracomment>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>kSavingDocuments</source>
        <extracomment>Saving Documents...</extracomment>
        <translation>Enregistrement des documents...</translation>
    </message>
    <message>
        <source>kDontSave</source>
        <extracomment>Don&apos;t save</extracomment>
        <translation>Ne pas enregistrer</translation>
    </message>
    <message>
        <source>kSaveMessage</source>
        <extracomment>Do you want to save changes to this project before closing?&quot;</extracomment>
        <translation>Voulez-vous enregistrer les modifications de ce projet avant de le fermer ?</translation>
    </message>
    <message>
        <source>kSaveExplanation</source>
        <extracomment>If you don&apos;t save, your changes may be lost.</extracomment>
        <translation>Si vous n&apos;enregistrez pas, vos modifications risquent d&apos;être perdues.</translation>
    </message>
    <message>
        <source>kPassword</source>
        <extracomment>Password</extracomment>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>kPrintingError</source>
        <extracomment>There was an error during printing...</extracomment>
        <translation>Une erreur s&apos;est produite lors de l&apos;impression...</translation>
    </message>
    <message>
        <source>kDocProtectedByPassword</source>
        <extracomment>This document is protected by a password.</extracomment>
        <translation>Ce document est protégé par un mot de passe.</translation>
    </message>
    <message>
        <source>kUsePic</source>
        <extracomment>Use the picture</extracomment>
        <translation>Utiliser l&apos;image</translation>
    </message>
    <message>
        <source>kRoudStampName</source>
        <extracomment>My Stamp.png</extracomment>
        <translation>Mon tampon.png</translation>
    </message>
    <message>
        <source>kSounds</source>
        <extracomment>Sounds</extracomment>
        <translation>Sons</translation>
    </message>
    <message>
        <source>kSoundsOn</source>
        <extracomment>Sounds On</extracomment>
        <translation>Sons activés</translation>
    </message>
    <message>
        <source>kOneStamp</source>
        <extracomment>One Stamp</extracomment>
        <translation>Un tampon</translation>
    </message>
    <message>
        <source>kMultipleStamps</source>
        <extracomment>Multiple Stamps</extracomment>
        <translation>Plusieurs tampons</translation>
    </message>
    <message>
        <source>kDelete</source>
        <extracomment>Delete</extracomment>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>kDeletePage</source>
        <extracomment>Do you really want to delete this page ?</extracomment>
        <translation>Voulez-vous vraiment supprimer cette page ?</translation>
    </message>
    <message>
        <source>kIrreversibleAction</source>
        <extracomment>This action is irreversible.</extracomment>
        <translation>Cette action est irréversible.</translation>
    </message>
    <message>
        <source>kTextDiagonal</source>
        <extracomment>Text in diagonal</extracomment>
        <translation>Texte en diagonale</translation>
    </message>
    <message>
        <source>kStampLibrary</source>
        <extracomment>Stamps Library</extracomment>
        <translation>Bibliothèque de tampons</translation>
    </message>
    <message>
        <source>kStampProperty</source>
        <extracomment>Stamp properties</extracomment>
        <translation>Propriétés du tampon</translation>
    </message>
    <message>
        <source>kUntitled</source>
        <extracomment>Untitled</extracomment>
        <translation>Sans titre</translation>
    </message>
    <message>
        <source>kAutoAdjust</source>
        <extracomment>Auto Adjust</extracomment>
        <translation>Ajustement automatique</translation>
    </message>
    <message>
        <source>kDefault</source>
        <extracomment>Default</extracomment>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>kConfirmDeleteStampy</source>
        <extracomment>Do you really want to delete this stamp ?</extracomment>
        <translation>Voulez-vous vraiment supprimer ce tampon ?</translation>
    </message>
    <message>
        <source>kStampOne</source>
        <extracomment>Stamp</extracomment>
        <translation>Tamponner</translation>
    </message>
    <message>
        <source>kDefaultPosition</source>
        <extracomment>Default position</extracomment>
        <translation>Position par défaut</translation>
    </message>
    <message>
        <source>kRoundStampWithCounter</source>
        <extracomment>Round Stamp with counter</extracomment>
        <translation>Tampon rond avec compteur</translation>
    </message>
    <message>
        <source>kExportAStamp</source>
        <extracomment>Export a Stampy</extracomment>
        <translation>Exporter un tampon</translation>
    </message>
    <message>
        <source>kImportAStamp</source>
        <extracomment>Import a Stampy</extracomment>
        <translation>Importer un tampon</translation>
    </message>
    <message>
        <source>kSavingDocument</source>
        <extracomment>Saving Document...</extracomment>
        <translation>Enregistrement du document...</translation>
    </message>
    <message>
        <source>kMergedDocument</source>
        <extracomment>Merged document.pdf</extracomment>
        <translation>Document fusionné.pdf</translation>
    </message>
    <message>
        <source>kFinalization</source>
        <extracomment>Finalization</extracomment>
        <translation>Finalisation</translation>
    </message>
    <message>
        <source>kPicToPdf</source>
        <extracomment>Pictures to Pdf...</extracomment>
        <translation>Images vers PDF...</translation>
    </message>
    <message>
        <source>kConvertToPdf</source>
        <extracomment>Convert to Pdf</extracomment>
        <translation>Convertir en PDF</translation>
    </message>
    <message>
        <source>kPreviewA4</source>
        <extracomment>Preview - A4</extracomment>
        <translation>Aperçu - A4</translation>
    </message>
    <message>
        <source>kExtract</source>
        <extracomment>Extract</extracomment>
        <translation>Extraire</translation>
    </message>
    <message>
        <source>kPageExtraction</source>
        <extracomment>Pages Extraction</extracomment>
        <translation>Extraction de pages</translation>
    </message>
    <message>
        <source>kDocumentName</source>
        <extracomment>Document name ( without extension )</extracomment>
        <translation>Nom du document ( sans extension )</translation>
    </message>
    <message>
        <source>kFromPage</source>
        <extracomment>from page</extracomment>
        <translation>de la page</translation>
    </message>
    <message>
        <source>kToPage</source>
        <extracomment>to page</extracomment>
        <translation>à la page</translation>
    </message>
    <message>
        <source>kNumberOfDocument</source>
        <extracomment>Number of documents</extracomment>
        <translation>Nombre de documents</translation>
    </message>
    <message>
        <source>kSelectDestinationFolder</source>
        <extracomment>Select a destination folder</extracomment>
        <translation>Choisir un dossier de destination</translation>
    </message>
    <message>
        <source>kExtractEachPage</source>
        <extracomment>Extract each page</extracomment>
        <translation>Extraire chaque page</translation>
    </message>
    <message>
        <source>kScaleDocumentDown</source>
        <extracomment>Scale document down</extracomment>
        <translation>Réduire le document</translation>
    </message>
    <message>
        <source>kDisplayAtActualSize</source>
        <extracomment>Display at actual size</extracomment>
        <translation>Afficher en taille réelle</translation>
    </message>
    <message>
        <source>kScaleDocumentUp</source>
        <extracomment>Scale document up</extracomment>
        <translation>Agrandir le document</translation>
    </message>
    <message>
        <source>kScaleByPercentage</source>
        <extracomment>Scale by percentage</extracomment>
        <translation>Zoom en pourcentage</translation>
    </message>
    <message>
        <source>kGotonextpage</source>
        <extracomment>Go to next page</extracomment>
        <translation>Aller à la page suivante</translation>
    </message>
    <message>
        <source>kGotopreviouspage</source>
        <extracomment>Go to previous page</extracomment>
        <translation>Aller à la page précédente</translation>
    </message>
    <message>
        <source>kGotoaspecificpage</source>
        <extracomment>Go to a specific page</extracomment>
        <translation>Aller à une page précise</translation>
    </message>
    <message>
        <source>kDefineTheCounter</source>
        <extracomment>Define the counter</extracomment>
        <translation>Définir le compteur</translation>
    </message>
    <message>
        <source>kStampTheCurrentPage</source>
        <extracomment>Stamp the current page</extracomment>
        <translation>Tamponner la page courante</translation>
    </message>
    <message>
        <source>kStampNextPages</source>
        <extracomment>Stamp</extracomment>
        <translation>Tamponner</translation>
    </message>
    <message>
        <source>kChangeTheStamp</source>
        <extracomment>Change the stamp</extracomment>
        <translation>Changer de tampon</translation>
    </message>
    <message>
        <source>kRotatePage</source>
        <extracomment>Rotate</extracomment>
        <translation>Pivoter</translation>
    </message>
    <message>
        <source>kDeleteCurrentPage</source>
        <extracomment>Delete current page</extracomment>
        <translation>Supprimer la page courante</translation>
    </message>
    <message>
        <source>kAddADocument</source>
        <extracomment>Add a document</extracomment>
        <translation>Ajouter un document</translation>
    </message>
    <message>
        <source>kDeleteTheDocument</source>
        <extracomment>Delete the document from list</extracomment>
        <translation>Retirer le document de la liste</translation>
    </message>
    <message>
        <source>kStampAllDocuments</source>
        <extracomment>Stamp all documents</extracomment>
        <translation>Tamponner tous les documents</translation>
    </message>
    <message>
        <source>kSaveAllDocuments</source>
        <extracomment>Save all documents</extracomment>
        <translation>Enregistrer tous les documents</translation>
    </message>
    <message>
        <source>kMergeAllDocuments</source>
        <extracomment>Merge all documents</extracomment>
        <translation>Fusionner tous les documents</translation>
    </message>
    <message>
        <source>kExtractPages</source>
        <extracomment>Extract pages</extracomment>
        <translation>Extraire des pages</translation>
    </message>
    <message>
        <source>kApplyFirstLineSettings</source>
        <extracomment>Apply first line settings</extracomment>
        <translation>Appliquer les réglages de la première ligne</translation>
    </message>
    <message>
        <source>kDoubleClicToOpenDocument</source>
        <extracomment>Double clic to open document</extracomment>
        <translation>Double-cliquer pour ouvrir le document</translation>
    </message>
    <message>
        <source>kStampForSplit</source>
        <extracomment>Stamp for splitting and/or indexing the document</extracomment>
        <translation>Tamponner pour découper et/ou indexer le document</translation>
    </message>
    <message>
        <source>kStamp</source>
        <extracomment>Stamp</extracomment>
        <translation>Tamponner</translation>
    </message>
    <message>
        <source>kSplitWindowTitle</source>
        <extracomment>Split document according to the stamps</extracomment>
        <translation>Découper le document selon les tampons</translation>
    </message>
    <message>
        <source>kSplitWindowListNum</source>
        <extracomment>N°</extracomment>
        <translation>N°</translation>
    </message>
    <message>
        <source>kSplitWindowListFrom</source>
        <extracomment>From page</extracomment>
        <translation>De la page</translation>
    </message>
    <message>
        <source>kSplitWindowListTo</source>
        <extracomment>To page</extracomment>
        <translation>À la page</translation>
    </message>
    <message>
        <source>kSplitWindowListTitle</source>
        <extracomment>Title</extracomment>
        <translation>Titre</translation>
    </message>
    <message>
        <source>kSplitDocumentName</source>
        <extracomment>Document</extracomment>
        <translation>Document</translation>
    </message>
    <message>
        <source>kSplitDocResultFile</source>
        <extracomment>Document note.txt</extracomment>
        <translation>Note document.txt</translation>
    </message>
    <message>
        <source>kOffset</source>
        <extracomment>Offset</extracomment>
        <translation>Décalage</translation>
    </message>
    <message>
        <source>KDocumentNumber</source>
        <extracomment>First document Number</extracomment>
        <translation>Numéro de la première pièce</translation>
    </message>
    <message>
        <source>kGenerateFile</source>
        <extracomment>Create a document with all the splitted documents</extracomment>
        <translation>Créer un document regroupant toutes les pièces découpées</translation>
    </message>
    <message>
        <source>kPiece</source>
        <extracomment>Document</extracomment>
        <translation>Pièce</translation>
    </message>
    <message>
        <source>kPersonalizationRTF</source>
        <extracomment>Documents list personalization ( RTF )</extracomment>
        <translation>Personnalisation du bordereau ( RTF )</translation>
    </message>
    <message>
        <source>kBordereauNotFound</source>
        <extracomment>The File &quot;Documents List.rtf&quot; was not found. No rtf document will be created</extracomment>
        <translation>Le fichier &quot;Documents List.rtf&quot; est introuvable. Aucun document RTF ne sera créé</translation>
    </message>
    <message>
        <source>kNoBordereau</source>
        <extracomment>The documents list template could not be copied into the application&apos;s data folder.</extracomment>
        <translation>Le modèle de bordereau n&apos;a pas pu être copié dans le dossier de données de l&apos;application.</translation>
    </message>
    <message>
        <source>kSplitDocResultFileRTF</source>
        <extracomment>Documents List.rtf</extracomment>
        <translation>Bordereau.rtf</translation>
    </message>
    <message>
        <source>kBordereauDocumentRTFName</source>
        <extracomment>Documents List.rtf</extracomment>
        <translation>Documents List.rtf</translation>
    </message>
    <message>
        <source>kCase</source>
        <extracomment>Case</extracomment>
        <translation>Affaire</translation>
    </message>
    <message>
        <source>kCaseNumber</source>
        <extracomment>Case Number</extracomment>
        <translation>Numéro de l&apos;affaire</translation>
    </message>
    <message>
        <source>kCourt</source>
        <extracomment>Court of Law</extracomment>
        <translation>Juridiction</translation>
    </message>
    <message>
        <source>kResponsible</source>
        <extracomment>Responsible</extracomment>
        <translation>Responsable</translation>
    </message>
    <message>
        <source>kDestinataire</source>
        <extracomment>Destinataire</extracomment>
        <translation>Destinataire</translation>
    </message>
    <message>
        <source>kDefineThePrefix</source>
        <extracomment>Define the prefix</extracomment>
        <translation>Définir le préfixe</translation>
    </message>
    <message>
        <source>kDefineTheSuffix</source>
        <extracomment>Define the suffix</extracomment>
        <translation>Définir le suffixe</translation>
    </message>
    <message>
        <source>kInterface</source>
        <extracomment>Interface</extracomment>
        <translation>Interface</translation>
    </message>
    <message>
        <source>KShowCounterPrefixAndSuffix</source>
        <extracomment>Dispaly Counter Prefix and Suffix</extracomment>
        <translation>Afficher le préfixe et le suffixe du compteur</translation>
    </message>
    <message>
        <source>kUseStampCounter</source>
        <extracomment>Use Stamp Counter by default</extracomment>
        <translation>Utiliser le compteur du tampon par défaut</translation>
    </message>
    <message>
        <source>kUseStampCounterForWindow</source>
        <extracomment>Use Stamp Counter</extracomment>
        <translation>Utiliser le compteur du tampon</translation>
    </message>
    <message>
        <source>kOr</source>
        <extracomment>Or</extracomment>
        <translation>Ou</translation>
    </message>
    <message>
        <source>BDownloadAndInstall</source>
        <extracomment>Download and Install</extracomment>
        <translation>Télécharger et installer</translation>
    </message>
    <message>
        <source>kContents</source>
        <extracomment>Contents</extracomment>
        <translation>Sommaire</translation>
    </message>
    <message>
        <source>kTableOfContents</source>
        <extracomment>Table of Contents</extracomment>
        <translation>Table des matières</translation>
    </message>
    <message>
        <source>kView</source>
        <extracomment>View</extracomment>
        <translation>Présentation</translation>
    </message>
    <message>
        <source>kThumbNails</source>
        <extracomment>Thumbnails</extracomment>
        <translation>Vignettes</translation>
    </message>
    <message>
        <source>kDeletingStamps</source>
        <extracomment>Deleting stamps...</extracomment>
        <translation>Suppression des tampons...</translation>
    </message>
    <message>
        <source>kPage1</source>
        <extracomment>Page 1</extracomment>
        <translation>Page 1</translation>
    </message>
    <message>
        <source>kIndex</source>
        <extracomment>Merge and Index</extracomment>
        <translation>Fusionner et indexer</translation>
    </message>
    <message>
        <source>kLink</source>
        <extracomment>Link</extracomment>
        <translation>Liaison</translation>
    </message>
    <message>
        <source>kPrefixDoc</source>
        <extracomment>Document n° %n% - </extracomment>
        <translation>Pièce n° %n% - </translation>
    </message>
    <message>
        <source>kPrefixPJ1</source>
        <extracomment>Use &quot;PJ_&quot;</extracomment>
        <translation>Utiliser &quot;PJ_&quot;</translation>
    </message>
    <message>
        <source>kLabelPrefix</source>
        <extracomment>Document Prefix</extracomment>
        <translation>Préfixe des pièces</translation>
    </message>
    <message>
        <source>kLabelIndex</source>
        <extracomment>Merge and Index or Split document according to the stamps</extracomment>
        <translation>Fusionner et indexer ou découper le document selon les tampons</translation>
    </message>
    <message>
        <source>kCommand</source>
        <extracomment>Command</extracomment>
        <translation>Commande</translation>
    </message>
    <message>
        <source>kExecuteCommand</source>
        <extracomment>Execute a command line</extracomment>
        <translation>Exécuter une ligne de commande</translation>
    </message>
    <message>
        <source>KActiveExternalLink</source>
        <extracomment>External link active</extracomment>
        <translation>Liaison externe active</translation>
    </message>
    <message>
        <source>KsendFtp</source>
        <extracomment>Send via ftp</extracomment>
        <translation>Envoyer par FTP</translation>
    </message>
    <message>
        <source>kFtpAdress</source>
        <extracomment>FTP Adress</extracomment>
        <translation>Adresse FTP</translation>
    </message>
    <message>
        <source>kFTPUser</source>
        <extracomment>FTP User</extracomment>
        <translation>Utilisateur FTP</translation>
    </message>
    <message>
        <source>kFTPPass</source>
        <extracomment>FTP Pass</extracomment>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>kFTPPort</source>
        <extracomment>FTP Port</extracomment>
        <translation>Port FTP</translation>
    </message>
    <message>
        <source>kUseGuil</source>
        <extracomment>Frame the document path with quotation marks</extracomment>
        <translation>Encadrer le chemin du document par des guillemets</translation>
    </message>
    <message>
        <source>kParameters</source>
        <extracomment>Parameters</extracomment>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>kOutputDir</source>
        <extracomment>Output Directory</extracomment>
        <translation>Dossier de sortie</translation>
    </message>
    <message>
        <source>kUseOutputDir</source>
        <extracomment>Use Output Directory</extracomment>
        <translation>Utiliser le dossier de sortie</translation>
    </message>
    <message>
        <source>kOutPutDirDontExist</source>
        <extracomment>Output Directory don&apos;t exist !</extracomment>
        <translation>Le dossier de sortie n&apos;existe pas !</translation>
    </message>
    <message>
        <source>kConverting</source>
        <extracomment>Converting...</extracomment>
        <translation>Conversion en cours...</translation>
    </message>
    <message>
        <source>kUnableToConvert</source>
        <extracomment>Unable to convert file</extracomment>
        <translation>Impossible de convertir le fichier</translation>
    </message>
    <message>
        <source>kConfirmDeleteStampySeveral</source>
        <extracomment>Do you really want to delete these % stamps ?</extracomment>
        <translation>Voulez-vous vraiment supprimer ces % tampons ?</translation>
    </message>
    <message>
        <source>NoDeleteAllaStamps</source>
        <extracomment>You can&apos;t delete all stamps !</extracomment>
        <translation>Vous ne pouvez pas supprimer tous les tampons !</translation>
    </message>
    <message>
        <source>kDocDPI</source>
        <extracomment>Document DPI ( Max = 200 )</extracomment>
        <translation>Résolution du document ( Max = 200 )</translation>
    </message>
    <message>
        <source>kDPI</source>
        <extracomment>DPI</extracomment>
        <translation>PPP</translation>
    </message>
    <message>
        <source>kAdvanced</source>
        <extracomment>Advanced</extracomment>
        <translation>Avancé</translation>
    </message>
    <message>
        <source>kQuality</source>
        <extracomment>Quality</extracomment>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>kJPEGQuality</source>
        <extracomment>JPEG Quality ( Max = 100 )</extracomment>
        <translation>Qualité JPEG ( Max = 100 )</translation>
    </message>
    <message>
        <source>kGenerateAllFiles</source>
        <extracomment>Generate a file for each piece</extracomment>
        <translation>Créer un fichier pour chaque pièce</translation>
    </message>
    <message>
        <source>kGenerateDocumentList</source>
        <extracomment>Generate Document list ( RTF )</extracomment>
        <translation>Créer le bordereau ( RTF )</translation>
    </message>
    <message>
        <source>kGenerateDocumentListTXT</source>
        <extracomment>Generate Document list ( Txt )</extracomment>
        <translation>Créer le bordereau ( Txt )</translation>
    </message>
    <message>
        <source>kBordereau</source>
        <extracomment>Documents List</extracomment>
        <translation>Bordereau</translation>
    </message>
    <message>
        <source>kNumberPages</source>
        <extracomment>Number pages</extracomment>
        <translation>Numéroter les pages</translation>
    </message>
    <message>
        <source>kPrefixCustum</source>
        <extracomment>Customized</extracomment>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>kDispalyMode</source>
        <extracomment>Document display mode</extracomment>
        <translation>Mode d&apos;affichage des documents</translation>
    </message>
    <message>
        <source>kCheckForOffice</source>
        <extracomment>Don&apos;t check for Office at startup</extracomment>
        <translation>Ne pas rechercher Office au démarrage</translation>
    </message>
    <message>
        <source>kCheckOffice</source>
        <extracomment>Convert Office Documents</extracomment>
        <translation>Convertir les documents Office</translation>
    </message>
    <message>
        <source>kTamponner</source>
        <extracomment>Index</extracomment>
        <translation>Indexer</translation>
    </message>
    <message>
        <source>kEtIndexer</source>
        <extracomment>And index</extracomment>
        <translation>Et indexer</translation>
    </message>
    <message>
        <source>kZoomPage</source>
        <extracomment>Zoom</extracomment>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>kStamps</source>
        <extracomment>Multiple</extracomment>
        <translation>Multiple</translation>
    </message>
    <message>
        <source>kStamps2</source>
        <extracomment>Stamps</extracomment>
        <translation>Tampons</translation>
    </message>
    <message>
        <source>kAdd</source>
        <extracomment>Add</extracomment>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>kMerge</source>
        <extracomment>Merge</extracomment>
        <translation>Fusionner</translation>
    </message>
    <message>
        <source>kSave1</source>
        <extracomment>Save</extracomment>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>kMerge2</source>
        <extracomment>and index</extracomment>
        <translation>et indexer</translation>
    </message>
    <message>
        <source>kFromPage2</source>
        <extracomment>From page</extracomment>
        <translation>De la page</translation>
    </message>
    <message>
        <source>kToPage2</source>
        <extracomment>To page</extracomment>
        <translation>À la page</translation>
    </message>
    <message>
        <source>kRenumberStamps</source>
        <extracomment>Re-Number  stamps...</extracomment>
        <translation>Renuméroter les tampons...</translation>
    </message>
    <message>
        <source>kOk</source>
        <extracomment>Ok</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>kFile</source>
        <extracomment>File</extracomment>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>kFileBadFormat</source>
        <extracomment>This file is not a settings export of the expected format.</extracomment>
        <translation>Ce fichier n&apos;est pas un export de réglages au format attendu.</translation>
    </message>
    <message>
        <source>kAppRestartManually</source>
        <extracomment>The application will now leave.
You must restart the application to apply the changes. </extracomment>
        <translation>L&apos;application va maintenant se fermer.
Vous devez relancer l&apos;application pour appliquer les modifications. </translation>
    </message>
</context>
<context>
    <name>TheCommandLine</name>
    <message>
        <source>kBadCounter</source>
        <extracomment>The value &quot;%1&quot; of option --c is not a counter: a counter is a plain decimal number from 0 to %2. Nothing was stamped, saved or stored.</extracomment>
        <translation>La valeur &quot;%1&quot; de l&apos;option --c n&apos;est pas un compteur : un compteur est un nombre décimal simple de 0 à %2. Rien n&apos;a été tamponné, enregistré ni conservé.</translation>
    </message>
    <message>
        <source>kBadOption</source>
        <extracomment>&quot;%1&quot; is not an option of Marquillo (the options are --t, --d, --p, --s and --c, each followed by a blank or &quot;=&quot; and its value; --p takes none). Nothing was stamped, saved or stored.</extracomment>
        <translation>&quot;%1&quot; n&apos;est pas une option de Marquillo (les options sont --t, --d, --p, --s et --c, chacune suivie d&apos;un blanc ou de &quot;=&quot; et de sa valeur ; --p n&apos;en prend aucune). Rien n&apos;a été tamponné, enregistré ni conservé.</translation>
    </message>
    <message>
        <source>kBadPages</source>
        <extracomment>The value &quot;%1&quot; of option --t names no pages: it is one page number or the first and the last page joined by &quot;-&quot; (--t 3, --t 2-4). Nothing was stamped, saved or stored.</extracomment>
        <translation>La valeur &quot;%1&quot; de l&apos;option --t ne désigne aucune page : c&apos;est un numéro de page, ou la première et la dernière page reliées par &quot;-&quot; (--t 3, --t 2-4). Rien n&apos;a été tamponné, enregistré ni conservé.</translation>
    </message>
</context>
<context>
    <name>wTheDocList</name>
    <message>
        <source>kReplaceFiles</source>
        <extracomment>These files exist already. Replace them?</extracomment>
        <translation>Ces fichiers existent déjà. Les remplacer ?</translation>
    </message>
    <message>
        <source>kReplace</source>
        <extracomment>Replace</extracomment>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>kMoreFiles</source>
        <extracomment>and %1 more</extracomment>
        <translation>et %1 autres</translation>
    </message>
    <message>
        <source>Remove all</source>
        <translation>Tout retirer</translation>
    </message>
    <message>
        <source>The file “%1” cannot be read: %2.</source>
        <translation>Le fichier « %1 » ne peut pas être lu : %2.</translation>
    </message>
    <message>
        <source>No document could be merged: no file was written.</source>
        <translation>Aucun document n&apos;a pu être fusionné : aucun fichier n&apos;a été écrit.</translation>
    </message>
    <message>
        <source>the document has no page and cannot be listed.</source>
        <translation>le document n&apos;a aucune page et ne peut pas être listé.</translation>
    </message>
</context>
<context>
    <name>PageExtraction</name>
    <message>
        <source>kPagesLeftOut</source>
        <extracomment>The list holds at most %1 documents: pages %2 to %3 are left out.</extracomment>
        <translation>La liste contient au plus %1 documents : les pages %2 à %3 sont laissées de côté.</translation>
    </message>
</context>
<context>
    <name>wMain</name>
    <message>
        <source>kNoSuchPage</source>
        <extracomment>There is no page %1 in this document.</extracomment>
        <translation>Ce document n&apos;a pas de page %1.</translation>
    </message>
    <message>
        <source>kNoStampChosen</source>
        <extracomment>No stamp is chosen.</extracomment>
        <translation>Aucun tampon n&apos;est choisi.</translation>
    </message>
    <message>
        <source>This document cannot be saved over: save a copy under another name.</source>
        <translation>Ce document ne peut pas être remplacé : enregistrez-en une copie sous un autre nom.</translation>
    </message>
    <message>
        <source>This document can be shown and stamped, but it cannot be saved:</source>
        <translation>Ce document peut être affiché et tamponné, mais il ne peut pas être enregistré :</translation>
    </message>
    <message>
        <source>Unable to save the file</source>
        <translation>Impossible d&apos;enregistrer le fichier</translation>
    </message>
</context>
<context>
    <name>wPalette</name>
    <message>
        <source>kImportCounterKept</source>
        <extracomment>The counter of one preset was kept at its higher value.</extracomment>
        <translation>Le compteur d&apos;un tampon a été gardé à sa valeur la plus haute.</translation>
    </message>
    <message>
        <source>kImportCountersKept</source>
        <extracomment>The counters of %1 presets were kept at their higher value.</extracomment>
        <translation>Les compteurs de %1 tampons ont été gardés à leur valeur la plus haute.</translation>
    </message>
    <message>
        <source>kGeneral</source>
        <extracomment>General</extracomment>
        <translation>Général</translation>
    </message>
    <message>
        <source>kExportPassword</source>
        <extracomment>Include the FTP password in the export?</extracomment>
        <translation>Inclure le mot de passe FTP dans l&apos;export ?</translation>
    </message>
    <message>
        <source>kExportPasswordExplanation</source>
        <extracomment>Anyone who has the export file and the database key can read it.</extracomment>
        <translation>Toute personne qui détient le fichier d&apos;export et la clé de la base de données peut le lire.</translation>
    </message>
    <message>
        <source>kExportLeftOut</source>
        <extracomment>These files could not be put into the export and were left out:</extracomment>
        <translation>Ces fichiers n&apos;ont pas pu être placés dans l&apos;export et ont été laissés de côté :</translation>
    </message>
    <message>
        <source>kExportFailed</source>
        <extracomment>The export could not be written: </extracomment>
        <translation>L&apos;export n&apos;a pas pu être écrit : </translation>
    </message>
    <message>
        <source>kImportFailed</source>
        <extracomment>The settings could not be imported; nothing was changed.</extracomment>
        <translation>Les réglages n&apos;ont pas pu être importés ; rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>kNo</source>
        <extracomment>No</extracomment>
        <translation>Non</translation>
    </message>
    <message>
        <source>kYes</source>
        <extracomment>Yes</extracomment>
        <translation>Oui</translation>
    </message>
    <message>
        <source>kExportUnreadable</source>
        <extracomment>An exception of type IOException was caught.</extracomment>
        <translation>Une exception de type IOException a été interceptée.</translation>
    </message>
    <message>
        <source>kExportFilter</source>
        <extracomment>Text (*.txt)</extracomment>
        <translation>Texte (*.txt)</translation>
    </message>
</context>
<context>
    <name>wUpdater</name>
    <message>
        <source>kWaitingForMarquillo</source>
        <extracomment>Waiting for Marquillo to quit...</extracomment>
        <translation>En attente de la fermeture de Marquillo…</translation>
    </message>
    <message>
        <source>kMarquilloStillRunning</source>
        <extracomment>The update was not installed: Marquillo is still running. Quit Marquillo, then try again.</extracomment>
        <translation>La mise à jour n&apos;a pas été installée : Marquillo est encore ouvert. Quittez Marquillo, puis réessayez.</translation>
    </message>
    <message>
        <source>kAnotherUpdater</source>
        <extracomment>Another update of Marquillo is already running. This one ends and changes nothing.</extracomment>
        <translation>Une autre mise à jour de Marquillo est déjà en cours. Celle-ci s&apos;arrête sans rien modifier.</translation>
    </message>
    <message>
        <source>kAlreadyInstalled</source>
        <extracomment>Version %1 is already installed.</extracomment>
        <translation>La version %1 est déjà installée.</translation>
    </message>
</context>
<context>
    <name>ZRUpdateModule</name>
    <message>
        <source>kUpdate</source>
        <extracomment>Update</extracomment>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>kLatestVersion</source>
        <extracomment>You are using the lastest version</extracomment>
        <translation>Vous utilisez la dernière version</translation>
    </message>
</context>
<context>
    <name>LinkStrings</name>
    <message>
        <source>kOrder</source>
        <extracomment>Order</extracomment>
        <translation>Ordre</translation>
    </message>
    <message>
        <source>kName</source>
        <extracomment>Name</extracomment>
        <translation>Nom</translation>
    </message>
    <message>
        <source>kExternalLink</source>
        <extracomment>External Link</extracomment>
        <translation>Lien externe</translation>
    </message>
    <message>
        <source>kSelectDocs</source>
        <extracomment>Select documents to send</extracomment>
        <translation>Choisir les documents à envoyer</translation>
    </message>
    <message>
        <source>kSendingFTP</source>
        <extracomment>Sending FTP </extracomment>
        <translation>Envoi FTP </translation>
    </message>
</context>
<context>
    <name>DocumentSave</name>
    <message>
        <source>The content of page %1 could not be read whole; the page was saved with what could be read, and its stamps.</source>
        <translation>Le contenu de la page %1 n&apos;a pas pu être lu en entier ; la page a été enregistrée avec ce qui a pu être lu, et ses tampons.</translation>
    </message>
    <message>
        <source>The content of pages %1 could not be read whole; the pages were saved with what could be read, and their stamps.</source>
        <translation>Le contenu des pages %1 n&apos;a pas pu être lu en entier ; les pages ont été enregistrées avec ce qui a pu être lu, et leurs tampons.</translation>
    </message>
    <message>
        <source>Unable to save the file “%1”: %2</source>
        <translation>Impossible d&apos;enregistrer le fichier « %1 » : %2</translation>
    </message>
    <message>
        <source>no file name was given.</source>
        <translation>aucun nom de fichier n&apos;a été donné.</translation>
    </message>
    <message>
        <source>a folder has that name.</source>
        <translation>un dossier porte ce nom.</translation>
    </message>
    <message>
        <source>the folder “%1” does not exist.</source>
        <translation>le dossier « %1 » n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Saving Document...</source>
        <translation>Enregistrement du document...</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Enregistré</translation>
    </message>
    <message>
        <source>its folder cannot be written to.</source>
        <translation>son dossier n&apos;est pas accessible en écriture.</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Page %1 of the document, as other readers show it, could not be read; the file was saved without what it shows.</source>
        <translation>La page %1 du document, telle que d&apos;autres lecteurs l&apos;affichent, n&apos;a pas pu être lue ; le fichier a été enregistré sans ce qu&apos;elle montre.</translation>
    </message>
    <message>
        <source>Pages %1 of the document, as other readers show them, could not be read; the file was saved without what they show.</source>
        <translation>Les pages %1 du document, telles que d&apos;autres lecteurs les affichent, n&apos;ont pas pu être lues ; le fichier a été enregistré sans ce qu&apos;elles montrent.</translation>
    </message>
    <message>
        <source>The document needed repair, and its pages could not be checked against what other readers show; the file saved may lack what a page shows.</source>
        <translation>Le document a dû être réparé, et ses pages n&apos;ont pas pu être vérifiées d&apos;après ce qu&apos;affichent d&apos;autres lecteurs ; il se peut que le fichier enregistré manque de ce qu&apos;une page montre.</translation>
    </message>
</context>
<context>
    <name>platform::RegularFile</name>
    <message>
        <source>it does not exist</source>
        <translation>il n&apos;existe pas</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>c&apos;est un dossier</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>l&apos;accès est refusé</translation>
    </message>
    <message>
        <source>it is too large, or it grows while it is read</source>
        <translation>il est trop volumineux, ou il grandit pendant sa lecture</translation>
    </message>
    <message>
        <source>it is read-only</source>
        <translation>il est en lecture seule</translation>
    </message>
    <message>
        <source>it is one of the program&apos;s own files</source>
        <translation>c&apos;est l&apos;un des fichiers du programme</translation>
    </message>
</context>
<context>
    <name>ErrWin</name>
    <message>
        <source>kError</source>
        <extracomment>Error</extracomment>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>kErrorText</source>
        <extracomment>Oups, seems like something went wrong...&#xd;Could you send our technical staff the information below ( it has already beeen paste in the clipboard ).</extracomment>
        <translation>Oups, il semble qu&apos;une erreur se soit produite…&#xd;Pourriez-vous envoyer à notre équipe technique les informations ci-dessous (elles ont déjà été copiées dans le presse-papiers) ?</translation>
    </message>
    <message>
        <source>kStack</source>
        <extracomment>Stack</extracomment>
        <translation>Pile</translation>
    </message>
    <message>
        <source>kObjects</source>
        <extracomment>Objects</extracomment>
        <translation>Objets</translation>
    </message>
    <message>
        <source>kVersion</source>
        <extracomment>Version</extracomment>
        <translation>Version</translation>
    </message>
    <message>
        <source>kTotalMemoryUsed</source>
        <extracomment>Total memory used : </extracomment>
        <translation>Mémoire totale utilisée : </translation>
    </message>
</context>
<context>
    <name>wStamps</name>
    <message>
        <source>kExportRefused</source>
        <extracomment>This stamp cannot be exported: a colour or font name holds the character &quot;%&quot;.</extracomment>
        <translation>Ce tampon ne peut pas être exporté : un nom de couleur ou de police contient le caractère « % ».</translation>
    </message>
    <message>
        <source>kExportNotWritten</source>
        <extracomment>The file &quot;%1&quot; could not be written.</extracomment>
        <translation>Le fichier « %1 » n&apos;a pas pu être écrit.</translation>
    </message>
</context>
<context>
    <name>LegacyPrefsImport</name>
    <message>
        <source>kPictureNotWritten</source>
        <extracomment>The picture file could not be written: </extracomment>
        <translation>Le fichier image n&apos;a pas pu être écrit : </translation>
    </message>
</context>
<context>
    <name>QuickPdf</name>
    <message>
        <source>kQPDFOpenError</source>
        <extracomment>Unable to open the document</extracomment>
        <translation>Impossible d&apos;ouvrir le document</translation>
    </message>
</context>
<context>
    <name>RTFD</name>
    <message>
        <source>the folder “%1” could not be made</source>
        <translation>le dossier « %1 » n&apos;a pas pu être créé</translation>
    </message>
    <message>
        <source>Error accessing rtfd file.</source>
        <translation>Erreur d&apos;accès au fichier RTFD.</translation>
    </message>
    <message>
        <source>a folder that is no documents list stands at its name</source>
        <translation>un dossier qui n’est pas une liste de documents porte déjà ce nom</translation>
    </message>
    <message>
        <source>a folder came at its name after the run began</source>
        <translation>un dossier a pris ce nom après le début de l’opération</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>the password does not open this document.</source>
        <translation>le mot de passe n&apos;ouvre pas ce document.</translation>
    </message>
    <message>
        <source>cannot be opened as a PDF.</source>
        <translation>ne peut pas être ouvert comme document PDF.</translation>
    </message>
</context>
<context>
    <name>DocumentModel</name>
    <message>
        <source>The file “%1” cannot be found.</source>
        <translation>Le fichier « %1 » est introuvable.</translation>
    </message>
    <message>
        <source>“%1” is not a file.</source>
        <translation>« %1 » n&apos;est pas un fichier.</translation>
    </message>
    <message>
        <source>The file “%1” cannot be read.</source>
        <translation>Le fichier « %1 » ne peut pas être lu.</translation>
    </message>
    <message>
        <source>The file “%1” is not a PDF document.</source>
        <translation>Le fichier « %1 » n&apos;est pas un document PDF.</translation>
    </message>
    <message>
        <source>Page %1 could not be read; an empty page stands in its place.</source>
        <translation>La page %1 n&apos;a pas pu être lue ; une page vide la remplace.</translation>
    </message>
    <message>
        <source>Pages %1 could not be read; empty pages stand in their place.</source>
        <translation>Les pages %1 n&apos;ont pas pu être lues ; des pages vides les remplacent.</translation>
    </message>
</context>
<context>
    <name>DocumentPrint</name>
    <message>
        <source>The printer could not be started.</source>
        <translation>L&apos;impression n&apos;a pas pu être lancée.</translation>
    </message>
    <message>
        <source>Page %1 could not be printed.</source>
        <translation>La page %1 n&apos;a pas pu être imprimée.</translation>
    </message>
    <message>
        <source>The printer stopped before the last page.</source>
        <translation>L&apos;imprimante s&apos;est arrêtée avant la dernière page.</translation>
    </message>
    <message>
        <source>Unable to save the temp file before printing</source>
        <translation>Impossible d&apos;enregistrer le fichier temporaire avant l&apos;impression</translation>
    </message>
    <message>
        <source>No printer is set up: nothing was printed.</source>
        <translation>Aucune imprimante n&apos;est configurée : rien n&apos;a été imprimé.</translation>
    </message>
    <message>
        <source>The print system did not answer: nothing was printed.</source>
        <translation>Le système d&apos;impression n&apos;a pas répondu : rien n&apos;a été imprimé.</translation>
    </message>
    <message>
        <source>The print system did not take the job: nothing was printed (%1).</source>
        <translation>Le système d&apos;impression n&apos;a pas accepté la tâche : rien n&apos;a été imprimé (%1).</translation>
    </message>
    <message>
        <source>The print system has no printer to print on: nothing was printed (%1).</source>
        <translation>Le système d&apos;impression n&apos;a aucune imprimante où imprimer : rien n&apos;a été imprimé (%1).</translation>
    </message>
    <message>
        <source>The print system asks for a password, which a print never gives: nothing was printed.</source>
        <translation>Le système d&apos;impression demande un mot de passe, qu&apos;une impression ne donne jamais : rien n&apos;a été imprimé.</translation>
    </message>
</context>
<context>
    <name>CCVavUdo</name>
    <message>
        <source>The stamp could not be placed: page %1 does not exist.</source>
        <translation>Le tampon n&apos;a pas pu être placé : la page %1 n&apos;existe pas.</translation>
    </message>
</context>
<context>
    <name>WinPdfLibrary</name>
    <message>
        <source>The document could not be opened.</source>
        <translation>Le document n&apos;a pas pu être ouvert.</translation>
    </message>
    <message>
        <source>The document could not be written.</source>
        <translation>Le document n&apos;a pas pu être écrit.</translation>
    </message>
</context>
<context>
    <name>Marquillo</name>
    <message>
        <source>The stamp size is too small: a stamp must be at least one point wide and high.</source>
        <translation>La taille du tampon est trop petite : un tampon doit mesurer au moins un point de large et de haut.</translation>
    </message>
    <message>
        <source>The stamp size is too large: its picture cannot be made. Choose a smaller stamp size.</source>
        <translation>La taille du tampon est trop grande : son image ne peut pas être créée. Choisissez une taille de tampon plus petite.</translation>
    </message>
    <message>
        <source>No stamp preset is ready: choose a stamp first.</source>
        <translation>Aucun tampon n&apos;est prêt : choisissez d&apos;abord un tampon.</translation>
    </message>
</context>
<context>
    <name>LB</name>
    <message>
        <source>“%1” is not a file on this computer. Only PDF files on this computer can be added to the document.</source>
        <translation>« %1 » n&apos;est pas un fichier de cet ordinateur. Seuls les fichiers PDF de cet ordinateur peuvent être ajoutés au document.</translation>
    </message>
</context>
<context>
    <name>WinDisplayCanvas</name>
    <message>
        <source>Rendering…</source>
        <translation>Affichage…</translation>
    </message>
    <message>
        <source>This page could not be drawn.</source>
        <translation>Cette page n&apos;a pas pu être affichée.</translation>
    </message>
</context>
<context>
    <name>platform::PictureFile</name>
    <message>
        <source>it cannot be opened</source>
        <translation>il ne peut pas être ouvert</translation>
    </message>
    <message>
        <source>the file ends before the picture does</source>
        <translation>le fichier s&apos;arrête avant la fin de l&apos;image</translation>
    </message>
</context>
<context>
    <name>platform::PdfAssembly</name>
    <message>
        <source>Unable to save the file “%1”: there is no page to write.</source>
        <translation>Impossible d&apos;enregistrer le fichier « %1 » : il n&apos;y a aucune page à écrire.</translation>
    </message>
    <message>
        <source>Unable to save the file “%1”: %2.</source>
        <translation>Impossible d&apos;enregistrer le fichier « %1 » : %2.</translation>
    </message>
</context>
<context>
    <name>platform::PdfDocument</name>
    <message>
        <source>The password does not unlock the document “%1”.</source>
        <translation>Le mot de passe ne déverrouille pas le document « %1 ».</translation>
    </message>
    <message>
        <source>The document “%1” is protected by a password.</source>
        <translation>Le document « %1 » est protégé par un mot de passe.</translation>
    </message>
    <message>
        <source>The document “%1” was not opened: no password was given.</source>
        <translation>Le document « %1 » n&apos;a pas été ouvert : aucun mot de passe n&apos;a été donné.</translation>
    </message>
    <message>
        <source>The file “%1” cannot be read: %2.</source>
        <translation>Le fichier « %1 » ne peut pas être lu : %2.</translation>
    </message>
    <message>
        <source>The file “%1” is not a PDF document or is damaged.</source>
        <translation>Le fichier « %1 » n&apos;est pas un document PDF, ou il est endommagé.</translation>
    </message>
    <message>
        <source>The file “%1” is not a PDF document or is damaged (%2).</source>
        <translation>Le fichier « %1 » n&apos;est pas un document PDF, ou il est endommagé (%2).</translation>
    </message>
    <message>
        <source>Unable to save the file “%1”: %2.</source>
        <translation>Impossible d&apos;enregistrer le fichier « %1 » : %2.</translation>
    </message>
    <message>
        <source>Unable to save the file “%1”: there is no picture.</source>
        <translation>Impossible d&apos;enregistrer le fichier « %1 » : il n&apos;y a aucune image.</translation>
    </message>
    <message>
        <source>the file written has %1 pages instead of %2</source>
        <translation>le fichier écrit a %1 pages au lieu de %2</translation>
    </message>
</context>
<context>
    <name>platform::PdfFilter</name>
    <message>
        <source>Gray Tone</source>
        <translation>Niveaux de gris</translation>
    </message>
    <message>
        <source>Reduce File Size</source>
        <translation>Réduire la taille du fichier</translation>
    </message>
    <message>
        <source>The filter “%1” could not be applied: %2</source>
        <translation>Le filtre « %1 » n&apos;a pas pu être appliqué : %2</translation>
    </message>
    <message>
        <source>Ghostscript (gs) is not installed.</source>
        <translation>Ghostscript (gs) n&apos;est pas installé.</translation>
    </message>
    <message>
        <source>Ghostscript took too long.</source>
        <translation>Ghostscript a mis trop de temps.</translation>
    </message>
    <message>
        <source>Ghostscript failed (%1).</source>
        <translation>Ghostscript a échoué (%1).</translation>
    </message>
    <message>
        <source>its output is not a complete document.</source>
        <translation>ce qu&apos;il a produit n&apos;est pas un document complet.</translation>
    </message>
    <message>
        <source>Unable to save the file “%1”: the folder cannot be written.</source>
        <translation>Impossible d&apos;enregistrer le fichier « %1 » : le dossier n&apos;est pas accessible en écriture.</translation>
    </message>
</context>
<context>
    <name>LinkModule</name>
    <message>
        <source>it is the root folder</source>
        <translation>c&apos;est le dossier racine</translation>
    </message>
    <message>
        <source>it is your home folder or holds it</source>
        <translation>c&apos;est votre dossier personnel, ou il le contient</translation>
    </message>
    <message>
        <source>it is your desktop or holds it</source>
        <translation>c&apos;est votre bureau, ou il le contient</translation>
    </message>
    <message>
        <source>it holds the program&apos;s data</source>
        <translation>il contient les données du programme</translation>
    </message>
    <message>
        <source>it is not the output folder of the preferences</source>
        <translation>ce n&apos;est pas le dossier de sortie des préférences</translation>
    </message>
    <message>
        <source>The output folder “%1” is not emptied before the run: %2. Choose a folder of its own for the results in the preferences.</source>
        <translation>Le dossier de sortie « %1 » n&apos;est pas vidé avant le traitement : %2. Choisissez dans les préférences un dossier réservé aux résultats.</translation>
    </message>
    <message>
        <source>it holds “%1”, a document of this run or open in a window</source>
        <translation>il contient « %1 », un document de ce traitement ou ouvert dans une fenêtre</translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <translation>… et %1 autres</translation>
    </message>
    <message>
        <source>These files in the output folder “%1” were not written there by Marquillo, or were changed since: they stay, and the run writes beside them.

%2</source>
        <translation>Ces fichiers du dossier de sortie « %1 » n&apos;y ont pas été écrits par Marquillo, ou ont changé depuis : ils restent, et le traitement écrit à côté d&apos;eux.

%2</translation>
    </message>
</context>
<context>
    <name>UploadManager</name>
    <message>
        <source>These files were not sent:</source>
        <translation>Ces fichiers n&apos;ont pas été envoyés :</translation>
    </message>
</context>
<context>
    <name>wPicConverter</name>
    <message>
        <source>Pictures</source>
        <translation>Images</translation>
    </message>
</context>
<context>
    <name>TheNewUpdater</name>
    <message>
        <source>kCouldNotLaunchUpdater</source>
        <extracomment>Could not launch Updater.
Please try again later.</extracomment>
        <translation>Impossible de lancer le programme de mise à jour.
Veuillez réessayer plus tard.</translation>
    </message>
    <message>
        <source>kNotSelfUpdating</source>
        <extracomment>This copy of Marquillo was not installed in a folder of your own, so it cannot replace itself.
Please update it the way it was installed.</extracomment>
        <translation>Cette copie de Marquillo n&apos;a pas été installée dans un dossier qui vous appartient : elle ne peut donc pas se remplacer elle-même.
Veuillez la mettre à jour de la façon dont elle a été installée.</translation>
    </message>
</context>
<context>
    <name>NSPAnelModule</name>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Quartz Filter : </source>
        <translation>Filtre Quartz : </translation>
    </message>
</context>
<context>
    <name>RoundStampModule</name>
    <message>
        <source>kTopText</source>
        <extracomment>Top text</extracomment>
        <translation>Texte du haut</translation>
    </message>
    <message>
        <source>kBottomText</source>
        <extracomment>Bottom text</extracomment>
        <translation>Texte du bas</translation>
    </message>
    <message>
        <source>kAngle</source>
        <extracomment>Angle</extracomment>
        <translation>Angle</translation>
    </message>
    <message>
        <source>kSpacing</source>
        <extracomment>Spacing</extracomment>
        <translation>Espacement</translation>
    </message>
    <message>
        <source>kClockwise</source>
        <extracomment>Clockwise</extracomment>
        <translation>Horaire</translation>
    </message>
    <message>
        <source>kTextRadius</source>
        <extracomment>Text radius</extracomment>
        <translation>Rayon du texte</translation>
    </message>
    <message>
        <source>kRadius</source>
        <extracomment>Radius</extracomment>
        <translation>Rayon</translation>
    </message>
    <message>
        <source>kOuterContour</source>
        <extracomment>Outer contour</extracomment>
        <translation>Contour extérieur</translation>
    </message>
    <message>
        <source>kInnerContour</source>
        <extracomment>Inner contour</extracomment>
        <translation>Contour intérieur</translation>
    </message>
    <message>
        <source>kLineThickness</source>
        <extracomment>Line thickness</extracomment>
        <translation>Épaisseur du trait</translation>
    </message>
    <message>
        <source>kZoom</source>
        <extracomment>Zoom</extracomment>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>kDraw</source>
        <extracomment>Draw</extracomment>
        <translation>Dessiner</translation>
    </message>
    <message>
        <source>kSavePicture</source>
        <extracomment>Save Picture</extracomment>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>kPictureUnreadable</source>
        <extracomment>This picture can not be read:</extracomment>
        <translation>Cette image ne peut pas être lue :</translation>
    </message>
    <message>
        <source>kPictureNotSaved</source>
        <extracomment>The picture could not be saved:</extracomment>
        <translation>L&apos;image n&apos;a pas pu être enregistrée :</translation>
    </message>
    <message>
        <source>kStampNotCreated</source>
        <extracomment>The stamp could not be created.</extracomment>
        <translation>Le tampon n&apos;a pas pu être créé.</translation>
    </message>
</context>
<context>
    <name>Updater_DB</name>
    <message>
        <source>kUpdaterDatabaseError</source>
        <extracomment>Updater Database Error : </extracomment>
        <translation>Erreur de base de données de la mise à jour : </translation>
    </message>
    <message>
        <source>MesDownloading</source>
        <extracomment>Downloading</extracomment>
        <translation>Téléchargement</translation>
    </message>
    <message>
        <source>kDownloadingUpdate</source>
        <extracomment>Downloading and Installing update...</extracomment>
        <translation>Téléchargement et installation de la mise à jour...</translation>
    </message>
    <message>
        <source>kExtractUpdate</source>
        <extracomment>Extracting update</extracomment>
        <translation>Extraction de la mise à jour</translation>
    </message>
    <message>
        <source>kInstallDoneRelauch</source>
        <extracomment>The new version has been installed, you want to relaunch the application?</extracomment>
        <translation>La nouvelle version a été installée. Voulez-vous relancer l&apos;application ?</translation>
    </message>
    <message>
        <source>kRelaunch</source>
        <extracomment>Relaunch</extracomment>
        <translation>Relancer</translation>
    </message>
    <message>
        <source>kCancel</source>
        <extracomment>Cancel</extracomment>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>kErrorDownload</source>
        <extracomment>An error occurred while downloading the update. Please try again later.</extracomment>
        <translation>Une erreur s&apos;est produite pendant le téléchargement de la mise à jour. Veuillez réessayer plus tard.</translation>
    </message>
    <message>
        <source>kErrorExtracting</source>
        <extracomment>An error occurred while extracting the archive. Please try again later.</extracomment>
        <translation>Une erreur s&apos;est produite pendant l&apos;extraction de l&apos;archive. Veuillez réessayer plus tard.</translation>
    </message>
    <message>
        <source>kErrorInstall</source>
        <extracomment>An error occurred while installing the update. Please try again later.</extracomment>
        <translation>Une erreur s&apos;est produite pendant l&apos;installation de la mise à jour. Veuillez réessayer plus tard.</translation>
    </message>
    <message>
        <source>kCdrConversionDone</source>
        <extracomment>Convert to .Cdr done</extracomment>
        <translation>Conversion en .Cdr terminée</translation>
    </message>
    <message>
        <source>kCdrAttached</source>
        <extracomment>Attach .Cdr done</extracomment>
        <translation>Ajout du .Cdr terminé</translation>
    </message>
    <message>
        <source>kAppCopyDone</source>
        <extracomment>App copy done</extracomment>
        <translation>Copie de l&apos;application terminée</translation>
    </message>
    <message>
        <source>kCleaningWorkingDirectory</source>
        <extracomment>Cleaning Working Directory...</extracomment>
        <translation>Nettoyage du dossier de travail...</translation>
    </message>
    <message>
        <source>kUpdateInstalled</source>
        <extracomment>Update has been installed</extracomment>
        <translation>La mise à jour a été installée</translation>
    </message>
    <message>
        <source>kDefineWorkingDirectoryDone</source>
        <extracomment>Define Working Directory done</extracomment>
        <translation>Choix du dossier de travail terminé</translation>
    </message>
    <message>
        <source>kDownloading</source>
        <extracomment>Downloading...</extracomment>
        <translation>Téléchargement...</translation>
    </message>
    <message>
        <source>kDownloadingDone</source>
        <extracomment>Downloading done</extracomment>
        <translation>Téléchargement terminé</translation>
    </message>
    <message>
        <source>kDefineWorkingDirectory</source>
        <extracomment>Define Working Directory </extracomment>
        <translation>Choix du dossier de travail </translation>
    </message>
    <message>
        <source>kCreateCorvelleUpdateFolder</source>
        <extracomment>Create Folder CorvelleUpdate</extracomment>
        <translation>Création du dossier CorvelleUpdate</translation>
    </message>
    <message>
        <source>kDeleteFolder</source>
        <extracomment>Delete Folder </extracomment>
        <translation>Suppression du dossier </translation>
    </message>
    <message>
        <source>kQuit</source>
        <extracomment>Quit</extracomment>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>kCopyCallingApp</source>
        <extracomment>Copy Calling App</extracomment>
        <translation>Copie de l&apos;application appelante</translation>
    </message>
    <message>
        <source>kTaskIncorrect</source>
        <extracomment>The Task is incorrect.
Please try again later.</extracomment>
        <translation>La tâche est incorrecte.
Veuillez réessayer plus tard.</translation>
    </message>
    <message>
        <source>kErrorCopyingApp</source>
        <extracomment>An error occurred while moving old Application :</extracomment>
        <translation>Une erreur s&apos;est produite pendant le déplacement de l&apos;ancienne application :</translation>
    </message>
    <message>
        <source>kErrorCopyingNewApp</source>
        <extracomment>An error occurred while moving new Application :</extracomment>
        <translation>Une erreur s&apos;est produite pendant le déplacement de la nouvelle application :</translation>
    </message>
    <message>
        <source>kUpdaterError</source>
        <extracomment>An error occurred while installing the update. Please try again or download and instal yourself the update.</extracomment>
        <translation>Une erreur s&apos;est produite pendant l&apos;installation de la mise à jour. Veuillez réessayer, ou téléchargez et installez vous-même la mise à jour.</translation>
    </message>
    <message>
        <source>kUpdateDone</source>
        <extracomment>Done</extracomment>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>kPreviousKept</source>
        <extracomment>The previous version is kept in </extracomment>
        <translation>La version précédente est conservée dans </translation>
    </message>
</context>
<context>
    <name>wReglages</name>
    <message>
        <source>Tabs</source>
        <translation>Onglets</translation>
    </message>
    <message>
        <source>Base Color</source>
        <translation>Couleur base</translation>
    </message>
    <message>
        <source>Pressed Color</source>
        <translation>Couleur appui</translation>
    </message>
    <message>
        <source>Border Color</source>
        <translation>Couleur cadre</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>Couleur texte</translation>
    </message>
    <message>
        <source>Selected Color</source>
        <translation>Couleur active</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Taille de police</translation>
    </message>
    <message>
        <source>Window Gradiant</source>
        <translation>Dégradé de fenêtre</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>End Color</source>
        <translation>Couleur fin</translation>
    </message>
    <message>
        <source>Start Color</source>
        <translation>Couleur début</translation>
    </message>
    <message>
        <source>Buttons</source>
        <translation>Boutons</translation>
    </message>
    <message>
        <source>BackGround Color</source>
        <translation>Couleur de fond</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Couleur de sélection</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Pdf Page</source>
        <translation>Page PDF</translation>
    </message>
    <message>
        <source>Standard Objects ( BevelButton, PopMenu,...)</source>
        <translation>Objets standard</translation>
    </message>
</context>
<context>
    <name>UpdateCheckFailure</name>
    <message>
        <source>kCheckNotMade</source>
        <extracomment>Marquillo could not check for an update. %1</extracomment>
        <translation>Marquillo n&apos;a pas pu rechercher de mise à jour. %1</translation>
    </message>
    <message>
        <source>kStatus</source>
        <extracomment>The update server answered %1 instead of sending the version file.</extracomment>
        <translation>Le serveur de mise à jour a répondu %1 au lieu d&apos;envoyer le fichier de version.</translation>
    </message>
    <message>
        <source>kTimedOut</source>
        <extracomment>The update server did not answer in time.</extracomment>
        <translation>Le serveur de mise à jour n&apos;a pas répondu à temps.</translation>
    </message>
    <message>
        <source>kNotReached</source>
        <extracomment>The update server could not be reached (%1).</extracomment>
        <translation>Le serveur de mise à jour n&apos;a pas pu être joint (%1).</translation>
    </message>
    <message>
        <source>kNotFetched</source>
        <extracomment>The version file could not be fetched (%1).</extracomment>
        <translation>Le fichier de version n&apos;a pas pu être téléchargé (%1).</translation>
    </message>
    <message>
        <source>kNoNetwork</source>
        <extracomment>The network cannot be reached.</extracomment>
        <translation>Le réseau est inaccessible.</translation>
    </message>
    <message>
        <source>kAddressRefused</source>
        <extracomment>The address of the update server is refused: it must use https.</extracomment>
        <translation>L&apos;adresse du serveur de mise à jour est refusée : elle doit utiliser https.</translation>
    </message>
    <message>
        <source>kUnreadable</source>
        <extracomment>The version file that the update server sent could not be read.</extracomment>
        <translation>Le fichier de version envoyé par le serveur de mise à jour est illisible.</translation>
    </message>
</context>
<context>
    <name>DB</name>
    <message>
        <source>Another start of Marquillo is making it: start Marquillo again once that start has ended.</source>
        <translation>Un autre démarrage de Marquillo est en train de la créer : démarrez Marquillo à nouveau une fois ce démarrage terminé.</translation>
    </message>
</context>
<context>
    <name>platform::Placement</name>
    <message>
        <source>another file took its place while it was written</source>
        <translation>un autre fichier a pris sa place pendant son écriture</translation>
    </message>
    <message>
        <source>another folder stands at its name</source>
        <translation>un autre dossier porte déjà ce nom</translation>
    </message>
    <message>
        <source>a link stands at its name</source>
        <translation>un lien porte déjà ce nom</translation>
    </message>
    <message>
        <source>a file stands at its name</source>
        <translation>un fichier porte déjà ce nom</translation>
    </message>
    <message>
        <source>a device, a pipe or a socket stands at its name</source>
        <translation>un périphérique, un tube ou un socket porte déjà ce nom</translation>
    </message>
    <message>
        <source>%1; the new one stands at its name all the same, and what came there is now “%2” beside it</source>
        <translation>%1 ; le nouveau porte tout de même ce nom, et ce qui y est arrivé s&apos;appelle maintenant « %2 », à côté</translation>
    </message>
    <message>
        <source>%1; the new one stands at its name all the same</source>
        <translation>%1 ; le nouveau porte tout de même ce nom</translation>
    </message>
    <message>
        <source>%1; what stood at its name is now “%2” beside it</source>
        <translation>%1 ; ce qui portait ce nom s&apos;appelle maintenant « %2 », à côté</translation>
    </message>
</context>
<context>
    <name>platform::PdfKeptEncryption</name>
    <message>
        <source>the document&apos;s encryption, RC4 under a crypt filter, cannot be written again by this program</source>
        <translation>le chiffrement du document, RC4 sous un filtre de chiffrement, ne peut pas être écrit à nouveau par ce programme</translation>
    </message>
    <message>
        <source>The encryption of “%1”, RC4 under a crypt filter, is written as AES-128, with the same passwords and permissions: without the document&apos;s owner password this program cannot write RC4 there.</source>
        <translation>Le chiffrement de « %1 », RC4 sous un filtre de chiffrement, est écrit en AES-128, avec les mêmes mots de passe et autorisations : sans le mot de passe propriétaire du document, ce programme ne peut pas y écrire du RC4.</translation>
    </message>
</context>
<context>
    <name>platform::PrintJob</name>
    <message>
        <source>its answer could not be read</source>
        <translation>sa réponse n&apos;a pas pu être lue</translation>
    </message>
</context>
<context>
    <name>StampSplitRun</name>
    <message>
        <source>the folder cannot be written to</source>
        <translation>le dossier n&apos;est pas accessible en écriture</translation>
    </message>
    <message>
        <source>Nothing was written into “%1”: %2.</source>
        <translation>Rien n&apos;a été écrit dans « %1 » : %2.</translation>
    </message>
</context>
</TS>
